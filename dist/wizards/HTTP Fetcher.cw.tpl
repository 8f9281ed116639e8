#!/usr/bin/perl
# Fetches one address and saves or prints what comes back.
use strict;
use warnings;
use HTTP::Tiny;

my $url     = shift @ARGV // q{#VMRTAG#};
my $target  = q{#VMRTAG#};
my $timeout = 0 + (q{#VMRTAG#} || 30);

my $http     = HTTP::Tiny->new(timeout => $timeout, agent => 'velmora-fetch/1.0');
my $response = $http->get($url);
die "Fetching $url failed: $response->{status} $response->{reason}\n" unless $response->{success};

if ($target eq '') {
    print $response->{content};
}
else {
    open(my $out, '>', $target) or die "Cannot write $target: $!\n";
    print {$out} $response->{content};
    close $out or die "Cannot write $target: $!\n";
}
