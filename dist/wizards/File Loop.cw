A command-line script that reads files line by line, with options parsed by Getopt::Long.%
What does the script do (its --help shows this text)?#
Pattern (a Perl regular expression) of the lines to keep?#
^
