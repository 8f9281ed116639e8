A command-line script that reads files line by line, with options parsed by Getopt::Long.%
What should the script do (one line for its usage text)?#
Pattern (a Perl regular expression) of the lines to keep?#
^
