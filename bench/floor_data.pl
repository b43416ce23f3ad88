#!/usr/bin/perl
# Turns a transcript of the game and the record of its reads (the output
# offset and size of each read, as bench/run.sh traces them) into a floor's data:
#   floor_data.pl TRANSCRIPT READS DIRECTORY
# writes DIRECTORY/lines (every distinct line once, with its line end),
# DIRECTORY/table (offset and size of each, 32-bit little-endian) and
# DIRECTORY/ops (16-bit little-endian: a line's number to write it, or
# 0x8000 plus a size to read that many bytes), one op per call, in order.
use strict;
use warnings;

my ($transcript, $reads, $directory) = @ARGV;
die "usage: floor_data.pl TRANSCRIPT READS DIRECTORY\n" unless defined $directory;
my $read_op = 0x8000;

open(my $in, '<:raw', $transcript) or die "$transcript: $!\n";
my $text = do { local $/; <$in> };
close($in);

my @reads;
open($in, '<', $reads) or die "$reads: $!\n";
while (<$in>) {
    my ($offset, $size) = /^(\d+) (\d+)$/ or die "$reads: bad line: $_";
    die "$reads: a read of $size bytes\n" if $size == 0 || $size >= $read_op;
    push @reads, [$offset, $size];
}
close($in);

my (%number, $lines, @table, @ops);
$lines = '';
my $next_read = 0;
my $take_reads = sub {
    my ($at) = @_;
    while ($next_read < @reads && $reads[$next_read][0] <= $at) {
        die "$reads: a read at $reads[$next_read][0], inside a line\n"
            if $reads[$next_read][0] != $at;
        push @ops, $read_op + $reads[$next_read++][1];
    }
};
# The game writes each line with one write: a line ends after its line feed.
my $at = 0;
while ($text =~ /\G([^\n]*\n|[^\n]+$)/gc) {
    my $line = $1;
    $take_reads->($at);
    if (!exists $number{$line}) {
        $number{$line} = @table / 2;
        die "$transcript: more distinct lines than ops can name\n" if $number{$line} >= $read_op;
        push @table, length($lines), length($line);
        $lines .= $line;
    }
    push @ops, $number{$line};
    $at += length($line);
}
$take_reads->($at);
die "$reads: reads past the end of the transcript\n" if $next_read != @reads;

for (['lines', $lines], ['table', pack('V*', @table)], ['ops', pack('v*', @ops)]) {
    open(my $out, '>:raw', "$directory/$_->[0]") or die "$directory/$_->[0]: $!\n";
    print $out $_->[1];
    close($out) or die "$directory/$_->[0]: $!\n";
}
