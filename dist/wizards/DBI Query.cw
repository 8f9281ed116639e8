A script that connects to a database with DBI, runs one query with a placeholder and prints the rows.%
DBI data source (for example: dbi:SQLite:dbname=app.db)?#
Database user name?#
SQL query, with ? for the value given on the command line?#
^
