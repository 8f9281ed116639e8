#!/usr/bin/env perl
# Fails when a source file includes a header from a layer above its own. The layers, lowest
# first: platform, settings, document, then the subsystems on the document (editing,
# execution, htmlconv, sublib, wizard, accessories, help, printing, browser), then app; the programs' own folders
# may include anything.
use strict;
use warnings;

my $src = shift or die "usage: check_includes.pl <src folder>\n";
my %below = (
    platform  => [],
    settings  => [qw(platform)],
    document  => [qw(platform settings)],
    app       => [qw(platform settings document editing execution htmlconv sublib wizard accessories help printing browser)],
);
$below{$_} = [qw(platform settings document editing)] for qw(editing execution htmlconv sublib wizard accessories help printing browser);

my @faults;
opendir(my $dh, $src) or die "cannot read $src: $!\n";
for my $layer (sort grep { !/^\./ && -d "$src/$_" } readdir $dh) {
    next unless exists $below{$layer}; # a program folder
    my %allowed = map { $_ => 1 } ($layer, @{ $below{$layer} });
    for my $file (glob "$src/$layer/*.h $src/$layer/*.cpp") {
        open(my $fh, '<', $file) or die "cannot read $file: $!\n";
        while (my $line = <$fh>) {
            next unless $line =~ m{^\s*#\s*include\s+"([a-z]+)/};
            push @faults, "$file:$.: includes $1/, which lies above $layer/" unless $allowed{$1};
        }
    }
}
print "$_\n" for @faults;
exit(@faults ? 1 : 0);
