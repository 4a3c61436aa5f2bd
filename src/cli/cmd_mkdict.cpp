// tarvellite-cli mkdict: builds a dictionary word file and its rule file from a readable source
// and UTF-8 word lists.

#include "cli/command.h"
#include "core/app/file_io.h"
#include "core/app/unicode.h"
#include "core/spelling/dictionary_builder.h"
#include "core/spelling/morphology.h"
#include "core/spelling/rule_file.h"

#include <cstdio>

namespace tarvellite::cli {

namespace {

constexpr const char *mkdictUsage =
    "usage: tarvellite-cli mkdict --source SOURCE [--words LIST]... [--morphology RULES]\n"
    "                            [--quiet] -o OUT.dic\n"
    "\n"
    "Builds the word file OUT.dic and the rule file beside it (OUT.tdh). SOURCE names the\n"
    "script, the character classes C1-C4 and the rules (see docs/formats/dictionary-source.md).\n"
    "Each LIST is UTF-8 text with one word per line. Words are brought to NFC, Latin letters to\n"
    "lower case; words outside the script or outside 2-64 UTF-16 units are left out and counted.\n"
    "RULES, the inflections as continuation classes (docs/formats/dictionary-source.md), are\n"
    "checked and written beside it as OUT.tdm.\n";

// Word lists and sources larger than this are refused.
constexpr std::size_t maxInputBytes = 256u << 20;

// Returns whatever cli::usageError returns, and runMkdict hands that straight back as its exit
// status.
int usageError(const std::string &why) {
    return cli::usageError("mkdict", why, mkdictUsage);
}

// Used for every read, parse or write error once the arguments are accepted. It prints one line to
// standard error and gives exitFailed.
int failure(const std::string &why) {
    std::fprintf(stderr, "tarvellite-cli mkdict: %s\n", why.c_str());
    return exitFailed;
}

// Steps run in a fixed order: arguments are parsed, the source is read, then the optional rule
// file, then every word list, and only then are files written. Any error before writing leaves no
// output file touched.
int runMkdict(const std::vector<std::string> &args) {
    std::string sourcePath, outPath, morphologyPath;
    std::vector<std::string> lists;
    bool quiet = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // An option that needs a value but comes last in args falls through to the final else
        // branch.
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::fputs(mkdictUsage, stdout);
            return exitOk;
        } else if (a == "--source" && hasValue) {
            sourcePath = args[++i];
        } else if (a == "--morphology" && hasValue) {
            morphologyPath = args[++i];
        } else if (a == "--words" && hasValue) {
            lists.push_back(args[++i]);
        } else if ((a == "-o" || a == "--output") && hasValue) {
            outPath = args[++i];
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            // If a value follows, the argument is unknown and reported as unexpected. If it is
            // last and starts with '-', as in a trailing "--source", it is reported as needing a
            // value.
            return usageError(hasValue || a[0] != '-' ? "unexpected argument " + a
                                                      : a + " needs a value");
        }
    }
    if (sourcePath.empty())
        return usageError("no --source given");
    if (outPath.empty())
        return usageError("no -o OUT.dic given");
    // The dot must come after the last slash, so "dicts/ta" and "my.dir/ta" are refused while
    // "out/ta.dic" passes. The position of this dot later gives the sibling names, so "out/ta.dic"
    // yields "out/ta.tdh" and "out/ta.tdm".
    const std::size_t dot = outPath.rfind('.');
    const std::size_t slash = outPath.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return usageError("the output needs an extension (OUT.dic)");

    // Input is capped at maxInputBytes, and larger files fail here.
    Result<Bytes> sourceBytes = readWholeFile(sourcePath, maxInputBytes);
    if (!sourceBytes)
        return failure("cannot read " + sourcePath + ": " + sourceBytes.error().describe());
    Result<DictionarySource> source = parseDictionarySource(decodeTextFile(*sourceBytes));
    if (!source)
        return failure(sourcePath + ": " + source.error().describe());

    // The rule file is parsed before any word list is read, so a bad rule file stops the run
    // before the dictionary is built.
    std::optional<Morphology> morphology;
    if (!morphologyPath.empty()) {
        Result<Bytes> bytes = readWholeFile(morphologyPath, maxInputBytes);
        if (!bytes)
            return failure("cannot read " + morphologyPath + ": " + bytes.error().describe());
        std::string why;
        // On failure parse leaves its reason in why, and that reason is printed after the path.
        morphology = Morphology::parse(decodeTextFile(*bytes), why);
        if (!morphology)
            return failure(morphologyPath + ": " + why);
    }
    DictionaryBuilder builder(*source);
    // Lists are added in command-line order. Each list is checked as UTF-8 as a whole before any
    // of it reaches the builder.
    for (const std::string &list : lists) {
        Result<Bytes> bytes = readWholeFile(list, maxInputBytes);
        if (!bytes)
            return failure("cannot read " + list + ": " + bytes.error().describe());
        const std::string_view text(reinterpret_cast<const char *>(bytes->data()), bytes->size());
        if (!isValidUtf8(text))
            return failure(list + " is not UTF-8 text");
        builder.addWordList(text);
    }
    // build runs once, after every list has been added. The counts printed below come from the
    // builder after this call.
    const DictionaryFileData data = builder.build();
    const std::string rulePath = outPath.substr(0, dot) + ".tdh";
    // Files are written one at a time: .dic, then .tdh, then .tdm. If a later write fails, the
    // earlier files stay as written.
    if (Status s = writeFileAtomically(outPath, writeDictionaryFile(data)); !s)
        return failure("cannot write " + outPath + ": " + s.error().describe());
    if (Status s = writeFileAtomically(rulePath, ruleFileBytes(*source)); !s)
        return failure("cannot write " + rulePath + ": " + s.error().describe());
    if (morphology) {
        const std::string morphologyOut = outPath.substr(0, dot) + ".tdm";
        // The compiled rules, not the text read in, are what is stored, encoded as UTF-8.
        const std::string text = utf16ToUtf8(morphology->compiled());
        if (Status s = writeFileAtomically(morphologyOut, Bytes(text.begin(), text.end())); !s)
            return failure("cannot write " + morphologyOut + ": " + s.error().describe());
        if (!quiet)
            std::printf("%s: %zu endings in %zu classes\n", morphologyOut.c_str(),
                        morphology->entryCount(), morphology->classNames().size());
    }
    if (!quiet) {
        const BuildCounts &c = builder.counts();
        std::printf("%s: %zu words kept of %zu read; left out: %zu outside the script, %zu "
                    "starting with a mark or joiner, %zu outside 2-64 units, %zu ill-formed, "
                    "%zu duplicates; %zu forms generated\n",
                    outPath.c_str(), c.kept, c.read, c.outsideScript, c.badStart, c.wrongLength,
                    c.illFormed, c.duplicates, c.generated);
    }
    return exitOk;
}

// Ties the command name "mkdict" and its one-line summary to runMkdict.
const Registration registration{
    {"mkdict", "build a dictionary word file and rule file from word lists", runMkdict}};

} // namespace

} // namespace tarvellite::cli
