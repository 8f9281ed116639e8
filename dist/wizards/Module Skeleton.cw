A Perl module skeleton: package, exported function, and POD documentation.%
Module name (for example: My::Tools)?#
Name of its first function, which other code can import (for example: count_args)?#
Description of the module, for its documentation?#
Author name?#
^
