#!/usr/bin/perl
# Checks what the routines of the starter library do, on a module built from it.
#   perl starter_routines.pl <module file>
# The module is compiled under strict and with every warning fatal, then each routine is called.
use strict;
use warnings;
use Test::More;
use File::Temp qw(tempdir);
use JSON::PP ();

my $module = shift or die "usage: $0 <module file>\n";
my $text = do { open(my $fh, '<', $module) or die "$module: $!\n"; local $/; <$fh> };
{
    no strict; no warnings;
    eval "package main; use strict; use warnings FATAL => 'all';\n$text\n; 1" or die "module does not compile: $@";
}
use warnings FATAL => 'all';

is(trim("  a b \t\n"), 'a b', 'trim');
is(html_escape(q{<a href="x">'&'</a>}), '&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;', 'html_escape');
is(html_unescape('&lt;b&gt; &amp;amp; &#65;&#x42; &bogus; &quot;'), '<b> &amp; AB &bogus; "', 'html_unescape');
is(url_encode("a b&c=d/\xC3\xA9"), 'a%20b%26c%3Dd%2F%C3%A9', 'url_encode of bytes');
my $characters = "\x{e9}\x{20ac}";
is(url_encode($characters), '%C3%A9%E2%82%AC', 'url_encode of characters is UTF-8');
is(url_decode('a+b%26c%3d'), 'a b&c=', 'url_decode');
is_deeply({parse_query('a=1&b=x+y&a=2&c&d=%41')}, {a => "1\0002", b => 'x y', c => '', d => 'A'}, 'parse_query');

{
    local %ENV = (%ENV, REQUEST_METHOD => 'GET', QUERY_STRING => 'name=J%C3%BCrg+X&n=1&n=2');
    is_deeply({read_form()}, {name => "J\xC3\xBCrg X", n => "1\0002"}, 'read_form GET');
}
{
    my $body = 'msg=hello+world&to=a%40b.c';
    local %ENV = (%ENV, REQUEST_METHOD => 'POST', CONTENT_LENGTH => length $body, QUERY_STRING => '');
    open(my $in, '<', \$body) or die;
    local *STDIN = $in;
    is_deeply({read_form()}, {msg => 'hello world', to => 'a@b.c'}, 'read_form POST');
}

my $dir = tempdir(CLEANUP => 1);
ok(write_file("$dir/f.txt", "one\r\n", "two\n"), 'write_file');
is(read_file("$dir/f.txt"), "one\r\ntwo\n", 'read_file');
is_deeply([read_lines("$dir/f.txt")], ['one', 'two'], 'read_lines');
ok(append_file("$dir/f.txt", "three\n"), 'append_file');
is(read_file("$dir/f.txt"), "one\r\ntwo\nthree\n", 'append_file appends');
ok(!eval { read_file("$dir/missing"); 1 } && $@ =~ /Cannot read/, 'read_file dies on a missing file');
is(hit_counter("$dir/count"), 1, 'hit_counter starts at 1');
is(hit_counter("$dir/count"), 2, 'hit_counter counts');
is_deeply([list_files($dir)], ['count', 'f.txt'], 'list_files');
is_deeply([list_files($dir, qr/\.txt\z/)], ['f.txt'], 'list_files with a pattern');
my ($fh, $name) = temp_file($dir);
ok($fh && -f $name && ((stat $name)[2] & 077) == 0, 'temp_file is private');

is(fill_template('Hi {{name}}, {{ missing }}!', name => 'Ann'), 'Hi Ann, !', 'fill_template');
is(format_date(0, '%Y'), (localtime 0)[5] + 1900, 'format_date');
is(http_date(784111777), 'Sun, 06 Nov 1994 08:49:37 GMT', 'http_date');
is(days_between('2024-02-28', '2024-03-01'), 2, 'days_between over a leap day');
is(days_between('2024-03-01', '2023-03-01'), -366, 'days_between backwards');

ok(valid_email('first.last+tag@example.co.uk'), 'valid_email accepts');
ok(!valid_email($_), "valid_email refuses " . join("", map { $_ eq "\n" ? q{\n} : $_ } split //))
    for 'no-at.example.com', 'a@b', 'a..b@example.com', 'a@-x.com', 'a@example.com.', "a\@example.com\n";

is_deeply([csv_split(qq{a,"b,c","d ""e""",,f\r\n})], ['a', 'b,c', 'd "e"', '', 'f'], 'csv_split');
is_deeply([csv_split('')], [''], 'csv_split of an empty line');
is(csv_join('a', 'b,c', 'd "e"', undef, ' f'), 'a,"b,c","d ""e""",," f"', 'csv_join');
is_deeply([csv_split(csv_join("x\ny", 'z'))], ["x\ny", 'z'], 'csv round trip');

is(cgi_header(undef, 'X-A' => "1\r\nInjected: yes"), "Content-Type: text/html; charset=UTF-8\r\nX-A: 1 Injected: yes\r\n\r\n", 'cgi_header');
is(redirect("/next\r\nX: y"), "Status: 302 Found\r\nLocation: /nextX: y\r\n\r\n", 'redirect');
is(set_cookie('id', 'a b;c', path => '/', max_age => 60, httponly => 1),
   "Set-Cookie: id=a%20b%3Bc; Path=/; Max-Age=60; HttpOnly\r\n", 'set_cookie');
{
    local $ENV{HTTP_COOKIE} = 'id=a%20b; theme=dark; id=second';
    is_deeply({get_cookies()}, {id => 'a b', theme => 'dark'}, 'get_cookies');
}
is(strip_tags('<p>Hi <!-- x --><script>bad()</script><b>there</b></p>'), 'Hi there', 'strip_tags');
is(wrap_text('aaa bbb ccc dddddddd', 7), "aaa bbb\nccc\ndddddddd", 'wrap_text');
is(shorten('The quick brown fox', 12), 'The quick...', 'shorten');
is(shorten('The quick brown fox', 14), 'The quick...', 'shorten drops a cut word');
is(shorten('short', 12), 'short', 'shorten leaves short text');
is(shorten('x' x 100), ('x' x 77) . '...', 'shorten cuts at 80 characters without a maximum');
is(shorten('short'), 'short', 'shorten without a maximum leaves short text');
is(commify('-1234567.891'), '-1,234,567.891', 'commify');
is(commify('12'), '12', 'commify small');
ok(is_number($_), "is_number $_") for '12', ' -3.5 ', '.5', '1e3';
ok(!is_number($_), "not is_number $_") for '', '1.2.3', 'abc', '1e';
is_deeply([unique(1, 2, 1, undef, 3, 2, undef, '')], [1, 2, undef, 3, ''], 'unique');
like(random_token(), qr/^[A-Za-z0-9_-]{32}\z/, 'random_token');
isnt(random_token(16), random_token(16), 'random_token differs');
is(shell_quote("it's"), q{'it'\''s'}, 'shell_quote');
is(js_string(qq{a"b</script>\n}), q{"a\"b\u003c\/script\u003e\u000a"}, 'js_string');
is(to_json({b => [1, 'x', undef], a => "q\"\n"}), '{"a":"q\"\u000a","b":[1,"x",null]}', 'to_json');
is(to_json({12 => 1, '-1' => [2]}), '{"-1":[2],"12":1}', 'to_json: hash keys are strings');
# What to_json writes, JSON::PP reads back as the same data.
for my $case (
    [string => 'plain text'],
    ['number-like string' => '12'],
    ['number-like strings perl writes otherwise' => ['1.0', '-0', '1e3', '007', '12345678901234567890']],
    [number => 12],
    ['negative fraction' => -3.25],
    ['large number' => 1e20],
    [undef => undef],
    [nested => {12 => [1, {'-1' => undef, '' => ['']}], 'a b' => {x => []}, empty => {}}],
    [unicode => "\x{e9}\x{20ac}\x{1F600}"],
    [escapes => qq{"\\/\b\f\n\r\t\x00\x1f\x7f}],
) {
    my ($kind, $value) = @$case;
    my $text = to_json($value);
    my $back = eval { JSON::PP->new->allow_nonref->decode($text) };
    is_deeply($back, $value, "to_json round trip: $kind") or diag("to_json gave $text: $@");
}
ok(!eval { send_mail("a\@b.c\nBcc: x\@y.z", 'me@b.c', 's', 'b'); 1 } && $@ =~ /Bad mail header/,
   'send_mail refuses header injection');

done_testing();
