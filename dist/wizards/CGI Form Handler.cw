A CGI script that reads one field of a submitted form, checks it, and answers with a small HTML page.%
Name of the form field to read (for example: email)?#
Title of the page sent back?#
Message shown when the field is empty?#
^
