#!/usr/bin/perl
# Reads files line by line and prints the lines that match a pattern; --help says what it is for.
use strict;
use warnings;
use Getopt::Long;

# The answers given to the code wizard, each exactly as typed: quotes, backslashes, $, @ and
# line breaks need no escaping inside these here-documents.
my $purpose = <<'END_OF_PURPOSE';
#VMRTAG#
END_OF_PURPOSE
my $pattern_text = <<'END_OF_PATTERN';
#VMRTAG#
END_OF_PATTERN
chomp($purpose, $pattern_text);

my $count   = 0;
my $verbose = 0;
my $help    = 0;
GetOptions(
    'count'   => \$count,
    'verbose' => \$verbose,
    'help'    => \$help,
) or die "Try $0 --help\n";
if ($help) {
    print "$purpose\n\nusage: $0 [--count] [--verbose] [FILE...]\n";
    exit 0;
}

my $pattern = eval { qr/$pattern_text/ }
    or die "The pattern is not a valid regular expression: $@";
my $matches = 0;
for my $file (@ARGV ? @ARGV : '-') {
    my $in;
    if ($file eq '-') {
        $in = \*STDIN;
    }
    else {
        open($in, '<', $file) or die "Cannot read $file: $!\n";
    }
    while (my $line = <$in>) {
        next unless $line =~ $pattern;
        $matches++;
        print $verbose ? "$file:$.: $line" : $line unless $count;
    }
    close $in;
}
print "$matches\n" if $count;
