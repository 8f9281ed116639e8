#!/usr/bin/perl
# Reads one field of a submitted form and answers with a small HTML page.
use strict;
use warnings;
use CGI qw(:standard);

my $cgi   = CGI->new;
my $field = '#VMRTAG#';
my $value = $cgi->param($field);
my $title = q{#VMRTAG#};

print $cgi->header(-type => 'text/html', -charset => 'utf-8');
print $cgi->start_html(-title => $title);
print $cgi->h1($cgi->escapeHTML($title));
if (!defined $value || $value eq '') {
    print $cgi->p(q{#VMRTAG#});
}
else {
    print $cgi->p('You sent: ' . $cgi->escapeHTML($value));
}
print $cgi->end_html;
