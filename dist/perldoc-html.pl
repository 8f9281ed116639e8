# Run by the editor's Perl Documentation window:
#   perl perldoc-html.pl locate NAME [FOLDER...]
#       prints the path of the POD of NAME (perlfunc, File::Temp, ...), searched in the FOLDERs,
#       or in @INC and its pod/ and pods/ subfolders when none are given; ends with status 2
#       when there is none.
#   perl perldoc-html.pl entry FILE SECTION
#       the same for one entry of FILE only: the =item (or group of =items) whose text or first
#       word is SECTION, or the heading SECTION with what it holds; ends with status 2 when
#       there is none. Much quicker than rendering the whole of perlfunc.
#   perl perldoc-html.pl render FILE
#       prints FILE's POD as HTML (Pod::Simple::XHTML), preceded by its index: one line per
#       heading or =item, "h<level>" or "i<level>", a tab, the element's id, a tab, its text;
#       then an empty line, then the HTML of the body. Links to other documents become
#       "perldoc:NAME#SECTION", links inside the document "perldoc:#SECTION" (SECTION as text,
#       percent-encoded), so the window follows them itself; so do the names of the documents
#       that perl.pod lists.
use strict;
use warnings;

my ($mode, @rest) = @ARGV;
binmode STDOUT, ':encoding(UTF-8)';

if (($mode // '') eq 'locate') {
    my ($name, @folders) = @rest;
    my $found = locate($name, @folders ? @folders : @INC);
    exit 2 unless defined $found;
    print "$found\n";
    exit 0;
}
if (($mode // '') eq 'render' && @rest == 1) {
    render($rest[0]);
    exit 0;
}
if (($mode // '') eq 'entry' && @rest == 2) {
    my $pod = entry_pod(@rest);
    exit 2 unless defined $pod;
    render(\$pod);
    exit 0;
}
print STDERR "usage: perldoc-html.pl locate NAME [FOLDER...] | render FILE | entry FILE SECTION\n";
exit 64;

sub locate {
    my ($name, @folders) = @_;
    return undef unless defined $name && $name =~ /\A\w+(?:::\w+)*\z/;
    my $relative = join '/', split /::/, $name;
    for my $folder (grep { defined && !ref && length } @folders) {
        for my $base ($folder, "$folder/pod", "$folder/pods") {
            for my $file ("$base/$relative.pod", "$base/$relative.pm", "$base/$relative.pl") {
                return $file if -f $file && -r _ && has_pod($file);
            }
        }
    }
    return undef;
}

# A .pm without POD (some modules keep theirs in a .pod beside it) does not count.
sub has_pod {
    my ($file) = @_;
    return 1 if $file =~ /\.pod\z/;
    open(my $in, '<', $file) or return 0;
    while (my $line = <$in>) {
        return 1 if $line =~ /^=(?:head\d|pod|item|over)\b/;
    }
    return 0;
}

# Text of a POD command without its formatting codes: "C<qw/I<STRING>/>" -> "qw/STRING/".
sub pod_plain {
    my ($text) = @_;
    $text =~ s/[XZ]<[^<>]*>//g; # index entries and nothing
    $text =~ s/[A-Z]<<+\s+(.*?)\s+>>+/$1/g;
    1 while $text =~ s/[A-Z]<([^<>]*)>/$1/g;
    $text =~ s/\s+/ /g;
    $text =~ s/\A | \z//g;
    return $text;
}

sub item_key {
    my ($text) = @_;
    return $text =~ /\A([\$\@%]\S*)/ ? $1 : $text =~ m{\A(.[^ /(]*)} ? $1 : '';
}

sub entry_pod {
    my ($file, $section) = @_;
    open(my $in, '<', $file) or return undef;
    my @paragraphs = do { local $/ = ''; <$in> };
    my ($first, $key, $level);
    for my $i (0 .. $#paragraphs) {
        my ($command, $text) = $paragraphs[$i] =~ /\A=(item|head(\d))\s+(.*?)\s*\z/s ? ($1, $3) : next;
        my $plain = pod_plain($text);
        if ($command eq 'item' && ($plain eq $section || item_key($plain) eq $section)) {
            ($first, $key) = ($i, item_key($plain));
            # =items just before it with no text of their own are other names of it.
            --$first while $first > 0 && $paragraphs[$first - 1] =~ /\A=item\s/;
            last;
        }
        if ($command =~ /\Ahead(\d)/ && lc $plain eq lc $section) {
            ($first, $level) = ($i, $1);
            last;
        }
    }
    return undef unless defined $first;
    my @kept = ($paragraphs[$first]);
    my $depth = 0;
    for my $paragraph (@paragraphs[$first + 1 .. $#paragraphs]) {
        if (defined $level) {
            last if $paragraph =~ /\A=head(\d)\s/ && $1 <= $level;
        } else {
            last if $paragraph =~ /\A=head\d\s/;
            last if $depth == 0 && $paragraph =~ /\A=back\b/;
            last if $depth == 0 && $paragraph =~ /\A=item\s+(.*?)\s*\z/s && item_key(pod_plain($1)) ne $key;
            $depth++ if $paragraph =~ /\A=over\b/;
            $depth-- if $paragraph =~ /\A=back\b/;
        }
        push @kept, $paragraph;
    }
    my $pod = join '', @kept;
    $pod = "=over\n\n$pod\n\n=back\n" unless defined $level;
    # The encoding the file names, if any, holds for the part as well.
    my ($encoding) = map { /\A(=encoding\s+\S+)/ ? $1 : () } @paragraphs;
    return "=pod\n\n" . ($encoding ? "$encoding\n\n" : '') . $pod . "\n=cut\n";
}

sub render {
    my ($file) = @_;
    my $parser = VelmoraPodHtml->new;
    $parser->html_header('');
    $parser->html_footer('');
    $parser->anchor_items(1);
    my $html = '';
    $parser->output_string(\$html);
    if (ref $file) {
        $parser->parse_string_document($$file);
    } else {
        $parser->parse_file($file);
    }
    for my $entry (@{ $parser->{velmora_index} }) {
        print join("\t", @$entry), "\n";
    }
    print "\n";
    # output_string holds encoded bytes; STDOUT encodes, so decode them first.
    utf8::decode($html);
    # perl.pod lists the documents in verbatim blocks; their names become links.
    if (!ref $file && $file =~ m{(?:\A|/)perl\.pod\z}) {
        $html =~ s{(<pre><code>.*?</code></pre>)}{link_names($1)}gse;
    }
    print $html;
}

sub link_names {
    my ($block) = @_;
    $block =~ s{^((?:<pre><code>)?\s*)(perl\w*)(?=\s)}{$1<a href="perldoc:$2">$2</a>}mg;
    return $block;
}

package VelmoraPodHtml;
use parent -norequire, 'Pod::Simple::XHTML';
BEGIN { require Pod::Simple::XHTML; }

sub new {
    my $self = Pod::Simple::XHTML::new(@_);
    $self->{velmora_index} = [];
    $self->{velmora_count} = 0;
    return $self;
}

sub plain {
    my ($text) = @_;
    $text =~ s/<[^>]+>//g;
    my %named = (amp => '&', lt => '<', gt => '>', quot => '"', apos => "'", nbsp => ' ');
    $text =~ s/&#(\d+);/chr($1)/ge;
    $text =~ s/&#x([0-9a-fA-F]+);/chr(hex $1)/ge;
    $text =~ s/&(\w+);/exists $named{$1} ? $named{$1} : "&$1;"/ge;
    $text =~ s/\s+/ /g;
    $text =~ s/\A //;
    $text =~ s/ \z//;
    return $text;
}

sub _end_head {
    my ($self) = @_;
    $self->{velmora_kind} = 'h' . $self->{in_head};
    return $self->SUPER::_end_head();
}

sub end_item_text {
    my ($self) = @_;
    $self->{velmora_kind} = 'i' . ($self->{dl_level} || 1);
    return $self->SUPER::end_item_text();
}

# Ids are numbered; the index says which text each belongs to.
sub idify {
    my ($self, $text, $not_unique) = @_;
    return $text if $not_unique;
    my $id = 'pd' . ++$self->{velmora_count};
    push @{ $self->{velmora_index} }, [delete $self->{velmora_kind} // 'h1', $id, plain($text)];
    return $id;
}

sub encode_section {
    my ($text) = @_;
    utf8::encode($text);
    $text =~ s/([^A-Za-z0-9\-_.~])/sprintf('%%%02X', ord $1)/ge;
    return $text;
}

sub resolve_pod_page_link {
    my ($self, $to, $section) = @_;
    return undef unless defined $to || defined $section;
    my $url = 'perldoc:' . (defined $to ? encode_section($to) : '');
    $url .= '#' . encode_section(plain($section)) if defined $section;
    return $url;
}

sub resolve_man_page_link {
    return undef;
}
