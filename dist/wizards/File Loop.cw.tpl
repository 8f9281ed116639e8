#!/usr/bin/perl
# #VMRTAG#
use strict;
use warnings;
use Getopt::Long;

my $count   = 0;
my $verbose = 0;
my $help    = 0;
GetOptions(
    'count'   => \$count,
    'verbose' => \$verbose,
    'help'    => \$help,
) or die "Try $0 --help\n";
if ($help) {
    print "usage: $0 [--count] [--verbose] FILE...\n";
    exit 0;
}

my $pattern = qr{#VMRTAG#};
my $matches = 0;
for my $file (@ARGV ? @ARGV : '-') {
    open(my $in, '<', $file) or die "Cannot read $file: $!\n";
    while (my $line = <$in>) {
        next unless $line =~ $pattern;
        $matches++;
        print $verbose ? "$file:$.: $line" : $line unless $count;
    }
    close $in;
}
print "$matches\n" if $count;
