/*
 * Loads a file into the text control and builds rich-text content from it. An RTF file goes
 * through the RTF reader and lands as text with colour runs under the default file format. Any
 * other file is decoded by TextFileCodec and handed over as UTF-8 with the format it was found in.
 * For writing, richContent gathers the base font, a piece of text and its colour runs; the
 * whole-text, selection and save functions all go through it.
 */
#include "richtextfile.h"

#include "richtextcontrol.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scriptreading.h"
#include "textfilecodec.h"

namespace {

RtfContent richContent(const RichTextControl &control, int from, int to)
{
    RtfContent content;
    const QFont font = control.baseFont();
    content.fontName = font.family();
    // QFont gives a negative point size when the font was sized in pixels; 10 points is written
    // then.
    content.fontSize = font.pointSizeF() > 0 ? qRound(font.pointSizeF()) : 10;
    const RichTextControl::TextPiece piece = control.textPiece(from, to);
    content.text = piece.text;
    // Runs are asked for over the piece's real bounds and shifted to start at 0 in piece.text:
    // with the piece at 40, a run at 45 of length 3 becomes {5, 3}.
    for (const RichTextControl::ColourRun &run : control.colourRuns(piece.start, piece.start + piece.text.size()))
        content.colours.append({run.start - piece.start, run.length, run.colour.rgb()});
    // colourRuns includes black stretches; these are dropped and touching runs of one colour
    // joined, as RtfContent expects.
    content.colours = normalisedColours(content.colours);
    return content;
}

} // namespace

TextLoadResult loadTextFile(RichTextControl &control, const QString &path)
{
    ScriptBytes file = readScriptBytes(path);
    if (!file.ok)
        return TextLoadResult{false, file.error, FileStamp{}};
    if (rtf::isRtf(file.bytes)) {
        const RtfContent content = rtf::read(file.bytes);
        QVector<RichTextControl::ColourRun> runs;
        runs.reserve(content.colours.size());
        for (const RtfContent::ColourRun &run : content.colours)
            runs.append({run.start, run.length, QColor(run.colour)});
        // An RTF file carries no encoding or line-end choice to keep, so the default format is
        // set.
        control.setFileFormat(TextFileFormat{});
        control.setColouredText(content.text, runs);
        return TextLoadResult{true, QString(), file.stamp, true};
    }
    TextFileCodec::Decoded decoded = TextFileCodec::decode(file.bytes);
    // The raw bytes are released before the decoded text goes into the control, so both copies are
    // not held at once.
    file.bytes = QByteArray();
    control.setUtf8Text(decoded.utf8);
    control.setFileFormat(decoded.format);
    return TextLoadResult{true, QString(), file.stamp};
}

RtfContent richContent(const RichTextControl &control)
{
    return richContent(control, 0, control.textLength());
}

QByteArray selectionRtf(const RichTextControl &control)
{
    const int start = control.selStart();
    return rtf::write(richContent(control, start, start + control.selLength()));
}

FileWriteResult saveRichTextFile(const RichTextControl &control, const QString &path)
{
    return writeWholeFile(path, rtf::write(richContent(control)));
}
