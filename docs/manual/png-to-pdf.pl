#!/usr/bin/perl
# Wraps a PNG picture in a one-page PDF of the picture's size (one pixel = one point), so
# that groff's PDF output can place it in the manual (gropdf embeds PDF pictures only).
#   png-to-pdf.pl <picture.png> <picture.pdf>
# Reads 8-bit, non-interlaced RGB and RGBA pictures, the kinds the plug-in's pictures use.
# An RGB picture's compressed rows are copied as they are: PDF's Flate filter undoes PNG's
# row filters itself. RGBA rows are unfiltered here and split into colour and, unless the
# picture is opaque, a soft mask. The same picture always gives the same bytes.
use strict;
use warnings;
use Compress::Zlib;

die "usage: png-to-pdf.pl <picture.png> <picture.pdf>\n" unless @ARGV == 2;
my ($pngPath, $pdfPath) = @ARGV;

open (my $in, '<:raw', $pngPath) or die "cannot read $pngPath: $!\n";
my $png = do { local $/; <$in> };
close $in;

die "$pngPath is not a PNG file\n" unless substr ($png, 0, 8) eq "\x89PNG\r\n\x1a\n";

my ($width, $height, $depth, $colourType, $interlace);
my $compressed = '';
for (my $at = 8; $at + 8 <= length $png; )
{
    my ($length, $type) = unpack ('Na4', substr ($png, $at, 8));
    my $data = substr ($png, $at + 8, $length);
    $at += 12 + $length;

    if ($type eq 'IHDR') { ($width, $height, $depth, $colourType, undef, undef, $interlace) = unpack ('NNCCCCC', $data); }
    elsif ($type eq 'IDAT') { $compressed .= $data; }
    elsif ($type eq 'IEND') { last; }
}

die "$pngPath: no picture header\n" unless defined $width;
die "$pngPath: only 8-bit, non-interlaced RGB or RGBA pictures are supported\n"
    unless $depth == 8 && $interlace == 0 && ($colourType == 2 || $colourType == 6);

# The PNG predictor that PDF applies while it decompresses.
my $predictor = sub { my ($colours) = @_; "/DecodeParms << /Predictor 15 /Colors $colours /BitsPerComponent 8 /Columns $width >>" };

my ($colourData, $colourParams, $maskData);
if ($colourType == 2)
{
    ($colourData, $colourParams) = ($compressed, $predictor->(3));
}
else
{
    my $filtered = uncompress ($compressed);
    die "$pngPath: damaged picture data\n" unless defined $filtered && length $filtered == $height * (1 + 4 * $width);

    my $stride = 4 * $width;
    my @previous = (0) x $stride;
    my ($rgb, $alpha) = ('', '');
    for my $y (0 .. $height - 1)
    {
        my $filter = ord substr ($filtered, $y * ($stride + 1), 1);
        my @row = unpack ('C*', substr ($filtered, $y * ($stride + 1) + 1, $stride));
        for my $i (0 .. $stride - 1)
        {
            my $left = $i >= 4 ? $row[$i - 4] : 0;
            my $up = $previous[$i];
            my $upLeft = $i >= 4 ? $previous[$i - 4] : 0;
            my $guess = 0;
            if    ($filter == 1) { $guess = $left; }
            elsif ($filter == 2) { $guess = $up; }
            elsif ($filter == 3) { $guess = ($left + $up) >> 1; }
            elsif ($filter == 4)
            {
                my $p = $left + $up - $upLeft;
                my ($pa, $pb, $pc) = (abs ($p - $left), abs ($p - $up), abs ($p - $upLeft));
                $guess = ($pa <= $pb && $pa <= $pc) ? $left : ($pb <= $pc ? $up : $upLeft);
            }
            $row[$i] = ($row[$i] + $guess) & 0xff;
        }
        for (my $x = 0; $x < $stride; $x += 4)
        {
            $rgb .= pack ('C3', @row[$x .. $x + 2]);
            $alpha .= chr $row[$x + 3];
        }
        @previous = @row;
    }

    ($colourData, $colourParams) = (compress ($rgb, 9), '');
    $maskData = compress ($alpha, 9) if $alpha =~ /[^\xff]/;
}

# Objects: 1 catalogue, 2 page tree, 3 page, 4 contents, 5 picture, 6 its mask (if any).
my $draw = "q $width 0 0 $height 0 0 cm /Picture Do Q\n";
my @objects = (
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 $width $height] /Resources << /XObject << /Picture 5 0 R >> >> /Contents 4 0 R >>",
    "<< /Length " . length ($draw) . " >>\nstream\n$draw\nendstream",
    "<< /Type /XObject /Subtype /Image /Width $width /Height $height /ColorSpace /DeviceRGB /BitsPerComponent 8"
        . (defined $maskData ? " /SMask 6 0 R" : '') . " /Filter /FlateDecode $colourParams /Length "
        . length ($colourData) . " >>\nstream\n$colourData\nendstream",
);
push @objects, "<< /Type /XObject /Subtype /Image /Width $width /Height $height /ColorSpace /DeviceGray /BitsPerComponent 8"
    . " /Filter /FlateDecode /Length " . length ($maskData) . " >>\nstream\n$maskData\nendstream" if defined $maskData;

my $pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
my @offsets;
for my $n (1 .. @objects)
{
    push @offsets, length $pdf;
    $pdf .= "$n 0 obj\n$objects[$n - 1]\nendobj\n";
}
my $xref = length $pdf;
$pdf .= "xref\n0 " . (@objects + 1) . "\n0000000000 65535 f \n";
$pdf .= sprintf ("%010d 00000 n \n", $_) for @offsets;
$pdf .= "trailer\n<< /Size " . (@objects + 1) . " /Root 1 0 R >>\nstartxref\n$xref\n%%EOF\n";

open (my $out, '>:raw', $pdfPath) or die "cannot write $pdfPath: $!\n";
print $out $pdf;
close $out or die "cannot write $pdfPath: $!\n";
