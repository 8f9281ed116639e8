#!/usr/bin/perl
# Fetches one address and saves or prints what comes back.
use strict;
use warnings;
use HTTP::Tiny;

# The answers given to the code wizard, each exactly as typed: quotes, backslashes, $, @ and
# line breaks need no escaping inside these here-documents.
my $default_url = <<'END_OF_ADDRESS';
#VMRTAG#
END_OF_ADDRESS
my $target = <<'END_OF_FILE_NAME';
#VMRTAG#
END_OF_FILE_NAME
my $timeout_text = <<'END_OF_TIMEOUT';
#VMRTAG#
END_OF_TIMEOUT
chomp($default_url, $target, $timeout_text);

my $url     = shift @ARGV // $default_url;
my $timeout = $timeout_text =~ /\A\s*(\d+(?:\.\d*)?)\s*\z/ && $1 > 0 ? $1 : 30;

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
