#!/usr/bin/env perl
# Fails when a source file includes a header from a layer above its own. The layers, lowest
# first: platform, settings, document, then the subsystems on the document (editing,
# execution, htmlconv, sublib, wizard, accessories, help, printing, browser), perltools (perl's
# tools without widgets, on platform, document and execution), then app; the
# programs' own folders may include anything. Every folder of src/ must be listed, as a layer or
# as a program, so a new folder cannot slip past the check. The tools of the editor
# (app/*tools.cpp) reach the editor through its host interface, never through editorwindow.h,
# and the main window knows them only through the one table of editortools.h.
use strict;
use warnings;
use File::Find;

my $src = shift or die "usage: check_includes.pl <src folder>\n";
my %below = (
    platform  => [],
    settings  => [qw(platform)],
    document  => [qw(platform settings)],
    perltools => [qw(platform document execution)],
    app       => [qw(platform settings document editing execution perltools htmlconv sublib wizard accessories help printing browser)],
);
$below{$_} = [qw(platform settings document editing)] for qw(editing execution htmlconv sublib wizard accessories help printing browser);
my %programs = map { $_ => 1 } qw(ondrel ondrel-browser quillet draxil associate);

my @faults;
opendir(my $dh, $src) or die "cannot read $src: $!\n";
for my $folder (sort grep { !/^\./ && -d "$src/$_" } readdir $dh) {
    next if $programs{$folder};
    unless (exists $below{$folder}) {
        push @faults, "$src/$folder: a folder that is neither a layer nor a program; add it to check_includes.pl";
        next;
    }
    my %allowed = map { $_ => 1 } ($folder, @{ $below{$folder} });
    my @files;
    find(sub { push @files, $File::Find::name if /\.(h|cpp)$/ }, "$src/$folder");
    for my $file (sort @files) {
        my $tool = $folder eq 'app' && $file =~ m{/[^/]*tools\.cpp$};
        my $window = $folder eq 'app' && $file =~ m{/editorwindow\.(h|cpp)$};
        open(my $fh, '<', $file) or die "cannot read $file: $!\n";
        while (my $line = <$fh>) {
            next unless $line =~ m{^\s*#\s*include\s*[<"]([^">]+)[">]};
            my $header = $1;
            push @faults, "$file:$.: a tool includes editorwindow.h; reach the editor through EditorHost"
                if $tool && $header =~ m{(^|/)editorwindow\.h$};
            push @faults, "$file:$.: the main window includes a tool; add its definer to editortools.cpp"
                if $window && $header =~ m{(^|/)[a-z]*tools\.h$} && $header !~ m{(^|/)editortools\.h$};
            next unless $header =~ m{^([a-z]+)/};
            my $layer = $1;
            next unless exists $below{$layer} || $programs{$layer};
            push @faults, "$file:$.: includes $layer/, which lies above $folder/" unless $allowed{$layer};
        }
    }
}
print "$_\n" for @faults;
exit(@faults ? 1 : 0);
