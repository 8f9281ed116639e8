# Run by the companion scripts when the editor asks for perl's messages:
#   perl copyerrors.pl NAME PERL ARGUMENTS...
# Runs PERL with ARGUMENTS and copies its standard error both to this standard error (the
# terminal, unchanged) and to NAME.part; when PERL ends, NAME.part is renamed NAME.STATUS, where
# STATUS is PERL's exit status (128 + the signal's number when a signal ended it), and this
# script ends with that status. At most 1 MB is kept; a last line says when more was left out.
# When NAME.part cannot be written, PERL runs as it would without this script.
use strict;
use warnings;
use Errno qw(EINTR EAGAIN);
use Fcntl qw(F_GETFL F_SETFL O_NONBLOCK);
use POSIX qw(WNOHANG);

my ($name, $perl, @arguments) = @ARGV;
delete $ENV{VELMORA_MESSAGES};
my $part = "$name.part";
my $cap = 1 << 20;

open(my $copy, '>', $part) or exec {$perl} $perl, @arguments or die "$perl: $!\n";
binmode $copy;
pipe(my $reader, my $writer) or exec {$perl} $perl, @arguments or die "$perl: $!\n";
my $pid = fork;
exec {$perl} $perl, @arguments or die "$perl: $!\n" unless defined $pid;
if ($pid == 0) {
    close $reader;
    open(STDERR, '>&', $writer) or die "standard error: $!\n";
    close $writer;
    exec {$perl} $perl, @arguments or die "$perl: $!\n";
}
close $writer;

# Ctrl+C and a closed window are for perl (and its debugger); the copy goes on until it ends.
# Handlers rather than "ignore", so that the program started above never inherited them.
$SIG{INT} = $SIG{HUP} = sub { };
binmode STDERR;
binmode $reader;

my $seen = 0;

# Copies what there is to read: 1 when something was (or may be) there, 0 at the end of the
# pipe, -1 when nothing is there now.
sub copy_some {
    my $read = sysread($reader, my $buffer, 65536);
    return $! == EINTR ? 1 : $! == EAGAIN ? -1 : 0 unless defined $read;
    return 0 if $read == 0;
    for (my $done = 0; $done < $read;) {
        my $written = syswrite(STDERR, $buffer, $read - $done, $done);
        last unless defined $written || $! == EINTR; # a terminal that is gone takes nothing
        $done += $written // 0;
    }
    print $copy substr($buffer, 0, $cap - $seen) if $seen < $cap;
    $seen += $read;
    return 1;
}

# Reads until perl has ended, then takes what is left without waiting for a program perl left
# running that still holds the pipe.
my $status;
my $selector = '';
vec($selector, fileno($reader), 1) = 1;
my $open = 1;
while ($open) {
    $open = copy_some() if select(my $ready = $selector, undef, undef, 0.2) > 0;
    if (waitpid($pid, WNOHANG) == $pid) {
        $status = $?;
        last;
    }
}
if ($open) {
    fcntl($reader, F_SETFL, fcntl($reader, F_GETFL, 0) | O_NONBLOCK);
    1 while copy_some() > 0;
}
$status = $? unless defined $status || waitpid($pid, 0) != $pid;
my $code = ($status & 127) ? 128 + ($status & 127) : $status >> 8;
print $copy "\n[Only the first 1 MB of perl's messages was kept.]\n" if $seen > $cap;
close $copy;
rename($part, "$name.$code");
exit $code;
