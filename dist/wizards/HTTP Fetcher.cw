A small web fetcher with HTTP::Tiny: gets one address and saves or prints the body.%
Address to fetch (for example: https://example.org/)?#
File to save the body in (leave empty to print it)?#
Seconds to wait before giving up (leave empty for 30)?#
^
