#!/usr/bin/perl
# Runs one query and prints each row, columns separated by tabs.
use strict;
use warnings;
use DBI;

my $dsn      = q{#VMRTAG#};
my $user     = q{#VMRTAG#};
my $password = $ENV{DB_PASSWORD} // '';
my $value    = shift @ARGV // die "usage: $0 VALUE\n";

my $dbh = DBI->connect($dsn, $user, $password, { RaiseError => 1, AutoCommit => 1 })
    or die "Cannot connect to $dsn: $DBI::errstr\n";
my $sth = $dbh->prepare(q{#VMRTAG#});
$sth->execute($value);
while (my @row = $sth->fetchrow_array) {
    print join("\t", map { defined $_ ? $_ : 'NULL' } @row), "\n";
}
$dbh->disconnect;
