A Perl module skeleton: package, exported function, and POD documentation.%
Module name (for example: My::Tools)?#
One-line description of the module?#
Name of its first function?#
Author name?#
^
