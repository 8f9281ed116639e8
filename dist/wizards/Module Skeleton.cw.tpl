package #VMRTAG#;
# #VMRTAG#
use strict;
use warnings;

our $VERSION = '0.01';

sub #VMRTAG# {
    my (@arguments) = @_;
    return scalar @arguments;
}

1;

__END__

=head1 NAME

The module - see the description at its top.

=head1 SYNOPSIS

  use Module;
  my $count = Module::function(1, 2, 3);

=head1 DESCRIPTION

Write what the module does here.

=head1 AUTHOR

#VMRTAG#

=cut
