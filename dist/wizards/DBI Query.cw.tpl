#!/usr/bin/perl
# Runs one query and prints each row, columns separated by tabs.
use strict;
use warnings;
use DBI;

# The answers given to the code wizard, each exactly as typed: quotes, backslashes, $, @ and
# line breaks need no escaping inside these here-documents.
my $dsn = <<'END_OF_DATA_SOURCE';
#VMRTAG#
END_OF_DATA_SOURCE
my $user = <<'END_OF_USER_NAME';
#VMRTAG#
END_OF_USER_NAME
my $query = <<'END_OF_QUERY';
#VMRTAG#
END_OF_QUERY
chomp($dsn, $user, $query);

my $password = $ENV{DB_PASSWORD} // '';
my $value    = shift @ARGV // die "usage: $0 VALUE\n";

my $dbh = DBI->connect($dsn, $user, $password, { RaiseError => 1, PrintError => 0, AutoCommit => 1 });
my $sth = $dbh->prepare($query);
$sth->execute($value);
while (my @row = $sth->fetchrow_array) {
    print join("\t", map { defined $_ ? $_ : 'NULL' } @row), "\n";
}
$dbh->disconnect;
