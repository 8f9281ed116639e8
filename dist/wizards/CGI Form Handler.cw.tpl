#!/usr/bin/perl
# Reads one field of a submitted form and answers with a small HTML page.
use strict;
use warnings;
use CGI;

# The answers given to the code wizard, each exactly as typed: quotes, backslashes, $, @ and
# line breaks need no escaping inside these here-documents.
my $field = <<'END_OF_FIELD_NAME';
#VMRTAG#
END_OF_FIELD_NAME
my $title = <<'END_OF_PAGE_TITLE';
#VMRTAG#
END_OF_PAGE_TITLE
my $empty_message = <<'END_OF_EMPTY_MESSAGE';
#VMRTAG#
END_OF_EMPTY_MESSAGE
chomp($field, $title, $empty_message);

my $cgi   = CGI->new;
my $value = $cgi->param($field);

print $cgi->header(-type => 'text/html', -charset => 'utf-8');
print $cgi->start_html(-title => $title);
print $cgi->h1($cgi->escapeHTML($title));
if (!defined $value || $value eq '') {
    print $cgi->p($cgi->escapeHTML($empty_message));
}
else {
    print $cgi->p('You sent: ' . $cgi->escapeHTML($value));
}
print $cgi->end_html;
