package #VMRTAG#;
use strict;
use warnings;

use B ();
use Exporter 'import';

our $VERSION = '0.01';

# Every function written in this module whose name starts with a letter can be imported by
# name, as in: use Module::Name qw(function_name);
our @EXPORT_OK = _own_functions();

# Returns the number of its arguments; put the function's real work here.
sub #VMRTAG# {
    my (@arguments) = @_;
    return scalar @arguments;
}

# The names of the functions compiled in this package (not those it imported from elsewhere)
# that start with a letter.
sub _own_functions {
    my $package = __PACKAGE__;
    no strict 'refs';
    return sort grep {
        /\A[^\W\d_]\w*\z/
            && defined &{"${package}::$_"}
            && B::svref_2object(\&{"${package}::$_"})->STASH->NAME eq $package
    } keys %{"${package}::"};
}

1;

# The documentation follows __END__, where perl never reads it as code, so the answers in it
# may hold any text.
__END__

=head1 DESCRIPTION

#VMRTAG#

=head1 FUNCTIONS

Each function of the module that starts with a letter can be imported by naming it in the
C<use> line of the module.

=head1 AUTHOR

#VMRTAG#

=cut
