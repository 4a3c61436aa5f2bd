/*
 * Turns a RichDocument, or plain text fed in pieces, into RTF bytes pushed to an OutputSink in
 * blocks of about 64 KiB. Writer first walks the document to give each distinct font, colour and
 * list format a number. It then writes the header and tables from those maps, followed by one
 * \pard per paragraph and one brace group per run. text and picture escape characters and
 * hex-encode bytes into the same buffer, and spill hands that buffer to the sink whenever it
 * passes the block size. The plain-text path reuses the same tables and finish step but splits
 * paragraphs itself, so beginPlain, any number of plainPiece calls and endPlain must come in that
 * order, and a failed sink write is remembered until finish reports it.
 */
#include "core/document/rtf_writer.h"

#include "core/app/unicode.h"
#include "core/document/legacy_fonts.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <tuple>

namespace tarvellite {

namespace {

// Everything that makes two numbered or bulleted paragraphs need different list definitions; the
// defaulted three-way comparison gives the ordering std::map needs, so paragraphs with equal keys
// share one list id.
struct ListKey {
    ListStyle style;
    NumberSuffix suffix;
    int start;
    int tab;
    auto operator<=>(const ListKey &) const = default;
};

ListKey keyOf(const ParagraphFormat &f) {
    return ListKey{f.listStyle, f.numberSuffix, f.numberingStart, f.numberingTabTwips};
}

// Maps a list style to RTF's \levelnfc number format code; ListStyle::None and any value not in
// the switch give 255, the code for no number.
int nfcOf(ListStyle s) {
    switch (s) {
    case ListStyle::Arabic: return 0;
    case ListStyle::UpperRoman: return 1;
    case ListStyle::LowerRoman: return 2;
    case ListStyle::UpperLetter: return 3;
    case ListStyle::LowerLetter: return 4;
    case ListStyle::Bullet: return 23;
    case ListStyle::None: break;
    }
    return 255;
}

// Holds the output buffer and the font, colour and list numbering that build, tables, text and
// picture share; the maps and the failed flag are never reset, so one Writer serves one document.
class Writer {
  public:
    Writer(const RichDocument &doc, OutputSink &sink) : doc_(doc), sink_(sink) {
        // Room for a full block plus some overshoot, because spill only runs after a piece has
        // already been appended.
        out_.reserve(blockSize + 4096);
    }
    Status build();

    // Unformatted text handed over in pieces, written as `build` writes the document that
    // RichDocument::fromPlainText makes of the whole.
    void beginPlain();
    void plainPiece(std::u16string_view piece);
    Status endPlain();

  private:
    void tables();
    /// Closes the document's group and writes what is left; fails when any write failed.
    Status finish();
    // Opens the run group lazily, so a paragraph with no text gets no run group at all.
    void openPlainRun() {
        if (!plainRunOpen_)
            out_ += "{\\f0\\fs24 ";
        plainRunOpen_ = true;
    }
    // Counts paragraphs begun so far, starting at 1 for the paragraph opened by beginPlain;
    // endPlain uses it to decide whether an empty last paragraph needs its own \par.
    std::size_t plainParagraphs_ = 1;
    bool plainRunOpen_ = false;
    // Set when a piece ended in '\r', so that a '\n' at the start of the next piece is taken as
    // the same line break.
    bool plainAfterCr_ = false;

    // The RTF is handed on in blocks of about this size, so that a large document is never
    // held twice.
    static constexpr std::size_t blockSize = 1 << 16;
    void spill() {
        if (out_.size() >= blockSize)
            flush();
    }
    // Clears the buffer even after a failure, so memory stays bounded; once failed_ is set no
    // further bytes reach the sink and finish reports the error.
    void flush() {
        if (!out_.empty() && !failed_)
            failed_ = !sink_.write(
                std::span(reinterpret_cast<const std::uint8_t *>(out_.data()), out_.size()));
        out_.clear();
    }

    // Appends a control word immediately followed by its decimal value, e.g. num("\\fs", 24) adds
    // "\fs24"; 24 chars hold any long long with its sign.
    void num(const char *word, long long v) {
        out_ += word;
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out_.append(digits, end);
    }
    void text(std::u16string_view t, bool legacy, bool symbol = false);
    void picture(const Picture &p);
    // at() throws for a format build did not register, so every run written must have been seen by
    // the first pass of build.
    int fontIndex(const CharFormat &f) const {
        return fonts_.at(std::make_pair(f.faceName, f.charset));
    }
    // Index 0 is the colour table's empty first entry, meaning the default colour; registered
    // colours start at 1.
    int colorIndex(const std::optional<Rgb> &c) const {
        if (!c)
            return 0;
        return colors_.at(std::make_tuple(c->red, c->green, c->blue));
    }

    const RichDocument &doc_;
    OutputSink &sink_;
    bool failed_ = false;
    std::string out_;
    std::string scratch_;
    // Keyed by face name and character set; the value is the \f number, given densely from 0 in
    // order of first use.
    std::map<std::pair<std::u16string, std::uint8_t>, int> fonts_;
    // Colour values map to their \colortbl index, given densely from 1 in order of first use.
    std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>, int> colors_;
    // Each list key maps to its \ls and \listid number, from 1 in order of first use.
    std::map<ListKey, int> lists_;
};

void Writer::text(std::u16string_view t, bool legacy, bool symbol) {
    static const char hex[] = "0123456789abcdef";
    // At most 12 bytes for one unit ("\\u-32768\\'xx"): each chunk is written through a
    // pointer into room kept for it, and what was written appended.
    constexpr std::size_t chunkUnits = 4096, maxBytesPerUnit = 12;
    // scratch_ is reused across calls and only ever grows.
    if (scratch_.size() < chunkUnits * maxBytesPerUnit)
        scratch_.resize(chunkUnits * maxBytesPerUnit);
    while (!t.empty()) {
        const std::u16string_view chunk = t.substr(0, chunkUnits);
        t.remove_prefix(chunk.size());
        char *o = scratch_.data();
        const auto unicode = [&o](char16_t c) {
            *o++ = '\\';
            *o++ = 'u';
            o = std::to_chars(o, o + 6,
                              c > 0x7FFF ? static_cast<int>(c) - 65536 : static_cast<int>(c))
                    .ptr;
        };
        // Writes one byte as \'xx in lower-case hex.
        const auto byte = [&o](unsigned b) {
            *o++ = '\\';
            *o++ = '\'';
            *o++ = hex[(b >> 4) & 15];
            *o++ = hex[b & 15];
        };
        for (char16_t c : chunk) {
            // A symbol font reads byte b as U+F000 + b: such characters go back as their
            // bytes, and anything else in the run as \uN so that it is not read as a symbol.
            if (symbol && c != u'\t' && c != lineSeparator) {
                if (c >= 0xF020 && c <= 0xF0FF) {
                    byte(c & 0xFF);
                } else {
                    unicode(c);
                    *o++ = '?';
                }
                continue;
            }
            // RTF's three special characters are escaped with a backslash.
            if (c == u'\\' || c == u'{' || c == u'}') {
                *o++ = '\\';
                *o++ = static_cast<char>(c);
            } else if (c == u'\t') {
                o = std::copy_n("\\tab ", 5, o);
            } else if (c == lineSeparator) {
                o = std::copy_n("\\line ", 6, o);
            } else if (c >= 0x20 && c < 0x80) {
                *o++ = static_cast<char>(c);
            } else {
                unsigned char b = 0;
                // Windows-1252 has nothing between U+0300 and U+2000, where the Indic
                // scripts lie.
                const bool hasByte = (c < 0x0300 || c >= 0x2000) && unitToCp1252(c, b);
                if (legacy && hasByte) {
                    byte(b);
                    continue;
                }
                unicode(c);
                if (hasByte && b >= 0x80)
                    byte(b);
                else
                    *o++ = '?';
            }
        }
        // Only the bytes written for this chunk are appended; spilling after each chunk keeps out_
        // near the block size even for a long text.
        out_.append(scratch_.data(), static_cast<std::size_t>(o - scratch_.data()));
        spill();
    }
}

void Writer::picture(const Picture &p) {
    static const char hex[] = "0123456789abcdef";
    // Hex-encodes bytes 64 per line (128 hex digits) and spills at each line end, so a large
    // picture never builds up in out_.
    const auto hexLines = [this](const std::vector<std::uint8_t> &bytes) {
        std::size_t col = 0;
        for (std::uint8_t b : bytes) {
            out_ += hex[b >> 4];
            out_ += hex[b & 15];
            if (++col == 64) {
                out_ += '\n';
                col = 0;
                spill();
            }
        }
    };
    // An embedded object: its class and data, and the picture of it as its result.
    if (p.isObject()) {
        out_ += "{\\object\\objemb";
        num("\\objw", p.widthTwips);
        num("\\objh", p.heightTwips);
        out_ += "{\\*\\objclass ";
        // Only printable ASCII other than RTF's specials and ';' is kept, so the class name cannot
        // end the group or the destination early.
        for (char c : p.objectClass)
            if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F &&
                c != '\\' && c != '{' && c != '}' && c != ';')
                out_ += c;
        out_ += "}{\\*\\objdata\n";
        hexLines(p.objectData);
        // The picture that follows becomes the object's \result, shown by readers that cannot use
        // the embedded data.
        out_ += "}{\\result ";
    }
    out_ += "{\\pict";
    switch (p.format) {
    case PictureFormat::Png: out_ += "\\pngblip"; break;
    case PictureFormat::Jpeg: out_ += "\\jpegblip"; break;
    case PictureFormat::Dib: out_ += "\\dibitmap0"; break;
    case PictureFormat::Emf: out_ += "\\emfblip"; break;
    case PictureFormat::Wmf: out_ += "\\wmetafile8"; break;
    }
    // Pixel size goes in \picw and \pich, the display size in twips in \picwgoal and \pichgoal.
    num("\\picw", p.pixelWidth);
    num("\\pich", p.pixelHeight);
    num("\\picwgoal", p.widthTwips);
    num("\\pichgoal", p.heightTwips);
    out_ += "\n";
    hexLines(p.bytes);
    out_ += "}";
    // Closes the \result group and then the \object group opened above.
    if (p.isObject())
        out_ += "}}";
}

Status Writer::build() {
    // Tables first: fonts, colours, lists, in order of first use.
    for (const Paragraph &p : doc_.paragraphs) {
        for (const Run &r : p.runs) {
            fonts_.emplace(std::make_pair(r.format.faceName, r.format.charset),
                           static_cast<int>(fonts_.size()));
            for (const auto &c : {r.format.textColor, r.format.backColor})
                if (c)
                    colors_.emplace(std::make_tuple(c->red, c->green, c->blue),
                                    static_cast<int>(colors_.size()) + 1);
        }
        if (p.format.listStyle != ListStyle::None)
            lists_.emplace(keyOf(p.format), static_cast<int>(lists_.size()) + 1);
    }
    // A document without runs still gets font 0, which \deff0 in the header names.
    if (fonts_.empty())
        fonts_.emplace(std::make_pair(std::u16string(), std::uint8_t{0}), 0);
    tables();

    // Labels are indexed by paragraph, with the same i as the loop below.
    const std::vector<std::u16string> labels = doc_.listLabels();
    const std::size_t count = doc_.paragraphs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Paragraph &p = doc_.paragraphs[i];
        const ParagraphFormat &f = p.format;
        // \pard resets the paragraph formatting, so each paragraph states only what differs from
        // the defaults; zero indents are left out.
        out_ += "\\pard";
        switch (f.alignment) {
        case Alignment::Left: out_ += "\\ql"; break;
        case Alignment::Center: out_ += "\\qc"; break;
        case Alignment::Right: out_ += "\\qr"; break;
        case Alignment::Justify: out_ += "\\qj"; break;
        }
        if (f.startIndentTwips)
            num("\\li", f.startIndentTwips);
        if (f.rightIndentTwips)
            num("\\ri", f.rightIndentTwips);
        if (f.firstLineIndentTwips)
            num("\\fi", f.firstLineIndentTwips);
        // Left tab stops are RTF's default and need no control word; any alignment word must
        // precede its \tx.
        for (const TabStop &t : f.tabStops) {
            switch (t.alignment) {
            case TabAlignment::Left: break;
            case TabAlignment::Center: out_ += "\\tqc"; break;
            case TabAlignment::Right: out_ += "\\tqr"; break;
            case TabAlignment::Decimal: out_ += "\\tqdec"; break;
            }
            num("\\tx", t.positionTwips);
        }
        // The \listtext group holds the label as plain text for readers that do not read the list
        // table.
        if (f.listStyle != ListStyle::None) {
            const int id = lists_.at(keyOf(f));
            num("\\ls", id);
            num("\\ilvl", f.listLevel);
            out_ += "{\\listtext ";
            text(labels[i], false);
            out_ += "\\tab}";
        } else {
            // The space ends the last control word so that it does not merge with what follows.
            out_ += ' ';
        }
        for (const Run &r : p.runs) {
            const CharFormat &c = r.format;
            // Each run is its own group, so its font, size and flags end at the closing brace and
            // need no resetting.
            num("{\\f", fontIndex(c));
            // \fs counts half points of 10 twips each, rounded to nearest: 235 twips gives (235 +
            // 5) / 10 = 24, i.e. 12 points.
            num("\\fs", (c.sizeTwips + 5) / 10);
            if (c.bold)
                out_ += "\\b";
            if (c.italic)
                out_ += "\\i";
            if (c.underline)
                out_ += "\\ul";
            if (c.strikeOut)
                out_ += "\\strike";
            if (c.textColor)
                num("\\cf", colorIndex(c.textColor));
            if (c.backColor)
                num("\\highlight", colorIndex(c.backColor));
            out_ += ' ';
            // A picture index outside the document's pictures is not drawn; the run's text is
            // written instead.
            if (r.isPicture() && static_cast<std::size_t>(r.pictureIndex) < doc_.pictures.size())
                picture(doc_.pictures[static_cast<std::size_t>(r.pictureIndex)]);
            else
                text(r.text, legacyKindOfFace(c.faceName) != 0,
                     c.charset == 2 && legacyKindOfFace(c.faceName) == 0);
            out_ += "}";
            spill();
        }
        // Every paragraph but the last ends with \par; a last paragraph that is empty gets one
        // too, so that readers keep it.
        if (i + 1 < count || (p.runs.empty() && count > 1))
            out_ += "\\par\n";
    }
    return finish();
}

// Closes the {\rtf1 group opened by tables and flushes whatever is left.
Status Writer::finish() {
    out_ += "}\n";
    flush();
    if (failed_)
        return Error{"the RTF could not be written"};
    return {};
}

void Writer::tables() {
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // Inverts fonts_ so the table lists fonts by index; because the indices are dense from 0, each
    // slot of byIndex gets one entry.
    std::vector<const std::pair<const std::pair<std::u16string, std::uint8_t>, int> *> byIndex(
        fonts_.size());
    for (const auto &e : fonts_)
        byIndex[static_cast<std::size_t>(e.second)] = &e;
    for (const auto *e : byIndex) {
        num("{\\f", e->second);
        // Each font is written with the \fnil family and its own \fcharset, its name escaped
        // through text.
        out_ += "\\fnil";
        num("\\fcharset", e->first.second);
        out_ += ' ';
        text(e->first.first, false);
        out_ += ";}";
    }
    // The lone ';' is entry 0, the default colour that colorIndex returns for no colour.
    out_ += "}\n{\\colortbl;";
    std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>> colorList(colors_.size());
    for (const auto &[rgb, i] : colors_)
        colorList[static_cast<std::size_t>(i - 1)] = rgb;
    for (const auto &[r, g, b] : colorList) {
        num("\\red", r);
        num("\\green", g);
        num("\\blue", b);
        out_ += ';';
    }
    out_ += "}\n";
    // Lists come out in key order but carry their first-use ids, so \listid and \ls agree with the
    // \ls numbers build writes into paragraphs.
    if (!lists_.empty()) {
        out_ += "{\\*\\listtable";
        for (const auto &[key, id] : lists_) {
            out_ += "\n{\\list\\listtemplateid";
            out_ += std::to_string(id);
            // All nine RTF list levels share the style, start and tab; only the placeholder and
            // the indent change with the level.
            for (int level = 0; level < 9; ++level) {
                num("{\\listlevel\\levelnfc", nfcOf(key.style));
                num("\\levelnfcn", nfcOf(key.style));
                out_ += "\\leveljc0\\leveljcn0\\levelfollow0";
                num("\\levelstartat", key.start);
                num("\\levelspace", key.tab);
                // In \leveltext the first \'NN is the text's length and \'0L stands for the number
                // of level L; \levelnumbers gives the 1-based position of that placeholder. Level
                // 2 with Period writes "\'02\'02." and position \'01; with Parentheses it writes
                // "\'03(\'02)" and position \'02.
                out_ += "\\levelindent0{\\leveltext";
                if (key.style == ListStyle::Bullet) {
                    // Bullet: one character, U+2022 (8226), with '?' as its fallback.
                    out_ += "\\'01\\u8226 ?;}{\\levelnumbers;}";
                } else {
                    const std::string number = std::string("\\'0") + static_cast<char>('0' + level);
                    switch (key.suffix) {
                    case NumberSuffix::Period: out_ += "\\'02" + number + "."; break;
                    case NumberSuffix::Parenthesis: out_ += "\\'02" + number + ")"; break;
                    case NumberSuffix::Parentheses: out_ += "\\'03(" + number + ")"; break;
                    case NumberSuffix::Plain: out_ += "\\'01" + number; break;
                    }
                    out_ += key.suffix == NumberSuffix::Parentheses ? ";}{\\levelnumbers\\'02;}"
                                                                    : ";}{\\levelnumbers\\'01;}";
                }
                // Hanging indent of 360 twips, with the left indent growing 720 twips per level:
                // level 0 at 720, level 8 at 6480.
                num("\\fi-360\\li", 720 * (level + 1));
                out_ += "}";
            }
            num("\\listid", id);
            out_ += "}";
        }
        out_ += "}\n{\\*\\listoverridetable";
        // Each list gets one override whose \ls number equals its \listid, with no overridden
        // levels.
        for (const auto &[key, id] : lists_) {
            num("{\\listoverride\\listid", id);
            num("\\listoverridecount0\\ls", id);
            out_ += "}";
        }
        out_ += "}\n";
    }
}

void Writer::beginPlain() {
    // Plain text uses only the empty face at index 0, the same entry build adds for a document
    // without runs.
    fonts_.emplace(std::make_pair(std::u16string(), std::uint8_t{0}), 0);
    tables();
    out_ += "\\pard\\ql ";
}

// Splits a piece at '\r', '\n', '\v' and U+2029: text between breaks goes into the open run, '\v'
// becomes a line break inside the paragraph, and every other break ends the paragraph. "\r\n"
// counts as one break, even when split across two pieces.
void Writer::plainPiece(std::u16string_view piece) {
    std::size_t i = 0;
    // Only the first unit of a non-empty piece can complete a '\r' from the previous piece; an
    // empty piece leaves the flag set.
    if (plainAfterCr_ && !piece.empty()) {
        plainAfterCr_ = false;
        if (piece.front() == u'\n')
            i = 1;
    }
    while (i < piece.size()) {
        std::size_t stop = i;
        while (stop < piece.size() && piece[stop] != u'\r' && piece[stop] != u'\n' &&
               piece[stop] != u'\v' && piece[stop] != u'\u2029')
            ++stop;
        if (stop > i) {
            openPlainRun();
            text(piece.substr(i, stop - i), false);
        }
        if (stop == piece.size())
            break;
        const char16_t c = piece[stop];
        i = stop + 1;
        if (c == u'\v') {
            openPlainRun();
            text(std::u16string_view(&lineSeparator, 1), false);
            continue;
        }
        if (c == u'\r') {
            // A '\r' at the very end cannot be paired yet, so the next piece decides.
            if (i == piece.size())
                plainAfterCr_ = true;
            else if (piece[i] == u'\n')
                ++i;
        }
        // Ends the paragraph's run group if it had text, then starts the next paragraph with the
        // same \pard\ql that beginPlain wrote.
        if (plainRunOpen_)
            out_ += "}";
        plainRunOpen_ = false;
        out_ += "\\par\n\\pard\\ql ";
        ++plainParagraphs_;
        spill();
    }
}

// Mirrors build's last-paragraph rule: a last paragraph with text gets no \par, and an empty one
// gets it only when it is not the only paragraph.
Status Writer::endPlain() {
    if (plainRunOpen_)
        out_ += "}";
    else if (plainParagraphs_ > 1)
        out_ += "\\par\n";
    return finish();
}

} // namespace

Status writeRtf(const RichDocument &doc, OutputSink &out) {
    return Writer(doc, out).build();
}

// Owns the empty document that the Writer's reference points at; being declared first, it is built
// before the writer and destroyed after it.
struct PlainRtfWriter::State {
    explicit State(OutputSink &out) : writer(empty, out) {}
    RichDocument empty;
    Writer writer;
};

// The header, the tables and the first \pard go out at construction, before any text is added.
PlainRtfWriter::PlainRtfWriter(OutputSink &out) : state_(std::make_unique<State>(out)) {
    state_->writer.beginPlain();
}

PlainRtfWriter::~PlainRtfWriter() = default;

void PlainRtfWriter::add(std::u16string_view piece) {
    state_->writer.plainPiece(piece);
}

Status PlainRtfWriter::finish() {
    return state_->writer.endPlain();
}

Bytes writeRtf(const RichDocument &doc) {
    Bytes out;
    BytesSink sink(out);
    writeRtf(doc, sink);
    return out;
}

} // namespace tarvellite
