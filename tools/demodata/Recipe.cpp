// Reading the recipe lines and checking what they name before anything is made.
#include "tools/demodata/Recipe.h"

#include <charconv>
#include <map>
#include <set>

namespace Tools::DemoData {
namespace {

// Fields between blanks; a field that starts with a double quote runs to the next one and keeps both.
std::vector<std::string> SplitFields(std::string_view line) {
    // For example, picture a.bmp 64 64 1 1 "Start game" gives seven fields, the last with its
    // blank and both quotes. Quotes count only at the start of a field, so a"b c" splits at the
    // blank.
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        const size_t start = at;
        if (at < line.size() && line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            // An unclosed quote takes the rest of the line; the field then lacks its closing quote
            // and IsQuoted refuses it as a caption.
            at = close == std::string_view::npos ? line.size() : close + 1;
        }
        // This runs on after a closing quote too, so "ab"c stays one field, which is no valid
        // caption, instead of becoming two.
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
            ++at;
        }
        // Blanks at the end of a line add no field. Every field thus has at least one character,
        // which ReadRecipe relies on when it looks at fields[0][0].
        if (at > start) {
            fields.emplace_back(line.substr(start, at - start));
        }
    }
    return fields;
}

bool IsQuoted(const std::string& field) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}

bool ParseInt(const std::string& text, int low, int high, int* value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    // The whole field must be the number: 12px stops at the p and is refused, as is a value too
    // large for an int. A number out of range may already be stored in *value, which does no harm
    // since ReadRecipe drops the line on a mistake.
    return ec == std::errc() && ptr == end && *value >= low && *value <= high;
}

bool ParseNumber(const std::string& text, double low, double high, double* value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *value);
    // from_chars also accepts nan and inf; the range comparisons refuse both.
    return ec == std::errc() && ptr == end && *value >= low && *value <= high;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The reason a line is wrong, empty when it is right.
std::string ParseLine(const std::vector<std::string>& f, RecipeLine* r) {
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"text", Kind::Text},       {"copy", Kind::Copy},   {"talk", Kind::Talk},
        {"picture", Kind::Picture}, {"sound", Kind::Sound}, {"pak", Kind::Pak}};
    const auto kind = kinds.find(f[0]);
    if (kind == kinds.end()) {
        return "unknown kind \"" + f[0] + "\"";
    }
    r->kind = kind->second;
    if (f.size() < 2) {
        return f[0] + " needs an output";
    }
    r->out = f[1];
    // Checked before the kinds part ways, so a pak's folder obeys the same rule as a file's path.
    if (!IsSafeRelativePath(r->out)) {
        return "output \"" + r->out + "\" is not a plain relative path";
    }
    switch (r->kind) {
    case Kind::Text:
    case Kind::Copy:
    case Kind::Talk:
        if (f.size() != 3) {
            return f[0] + " takes <out> <src>";
        }
        r->source = f[2];
        if (!IsSafeRelativePath(r->source)) {
            return "source \"" + r->source + "\" is not a plain relative path";
        }
        return {};
    case Kind::Picture: {
        const std::string form =
            "picture takes <out.bmp> <width> <height> <cols> <rows> [alpha <0..255>] [plain <rrggbb>] "
            "[\"caption\" ...]";
        if (f.size() < 6) {
            return form;
        }
        if (!EndsWith(r->out, ".bmp")) {
            return "picture output \"" + r->out + "\" does not end in .bmp";
        }
        if (!ParseInt(f[2], 1, 8192, &r->width) || !ParseInt(f[3], 1, 8192, &r->height)) {
            return "picture size must be whole numbers from 1 to 8192";
        }
        // The size is parsed first because it is the upper limit here. The lower limit of 1 keeps
        // the divisions below from dividing by zero.
        if (!ParseInt(f[4], 1, r->width, &r->cols) || !ParseInt(f[5], 1, r->height, &r->rows)) {
            return "picture grid must be whole numbers from 1 to the size";
        }
        // 640x480 in 5x3 passes with cells of 128x160 pixels; in 6x3 it fails, as 640 % 6 is 4.
        if (r->width % r->cols != 0 || r->height % r->rows != 0) {
            return "picture size " + f[2] + "x" + f[3] + " does not divide into " + f[4] + "x" + f[5] +
                   " cells";
        }
        size_t at = 6;
        // The options have a fixed order, alpha before plain before captions. One out of place, or
        // alpha as the last field without a value, reaches the caption loop, is not quoted and
        // gets the usage text.
        if (at + 1 < f.size() && f[at] == "alpha") {
            if (!ParseInt(f[at + 1], 0, 255, &r->alpha)) {
                return "alpha must be a whole number from 0 to 255";
            }
            at += 2;
        }
        if (at + 1 < f.size() && f[at] == "plain") {
            int colour = 0;
            const std::string& hex = f[at + 1];
            const auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), colour, 16);
            if (hex.size() != 6 || ec != std::errc() || ptr != hex.data() + hex.size()) {
                return "plain takes a colour as six hexadecimal digits";
            }
            r->look.plain = colour;
            at += 2;
        }
        for (; at < f.size(); ++at) {
            if (!IsQuoted(f[at])) {
                return form;
            }
            const std::string caption = f[at].substr(1, f[at].size() - 2);
            if (!IsCaptionText(caption)) {
                return "caption " + f[at] + " has a character the pictures' font does not draw";
            }
            r->look.captions.push_back(caption);
        }
        // At most 8192 x 8192 = 67108864 cells, so the product fits an int.
        const auto cells = static_cast<size_t>(r->cols * r->rows);
        // The test for no captions comes first, since it also guards the remainder against a zero
        // divisor. A 5x3 grid has 15 cells: 1, 3, 5 or 15 captions pass, 4 do not.
        if (!r->look.captions.empty() && (r->look.plain >= 0 || cells % r->look.captions.size() != 0)) {
            return "a picture's captions must divide its " + std::to_string(cells) +
                   " cells evenly, and a plain picture takes none";
        }
        return {};
    }
    case Kind::Sound:
        if (f.size() != 4 && f.size() != 5) {
            return "sound takes <out.ogg> <seconds> <hz> [mono|stereo]";
        }
        if (!EndsWith(r->out, ".ogg")) {
            return "sound output \"" + r->out + "\" does not end in .ogg";
        }
        if (!ParseNumber(f[2], 0.01, 600.0, &r->seconds)) {
            return "sound length must be from 0.01 to 600 seconds";
        }
        // 0 Hz is silence, for sounds a game must find but nobody needs to hear.
        if (!ParseNumber(f[3], 0.0, 20000.0, &r->hz) || (r->hz > 0.0 && r->hz < 20.0)) {
            return "sound pitch must be 0 (silence) or from 20 to 20000 Hz";
        }
        // Without the fifth field the line keeps RecipeLine's default of two channels.
        if (f.size() == 5) {
            if (f[4] != "mono" && f[4] != "stereo") {
                return "sound channels must be mono or stereo";
            }
            r->channels = f[4] == "mono" ? 1 : 2;
        }
        return {};
    case Kind::Pak:
        // Whether the folder holds anything can only be told once all lines are read, so
        // ReadRecipe checks that.
        if (f.size() != 2) {
            return "pak takes <folder>";
        }
        return {};
    }
    return {};
}

bool Below(const std::string& path, const std::string& folder) {
    // The slash test keeps data2/a.bmp from lying below data. The size test makes that index valid
    // and means a folder is not below itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

} // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.find_first_of("\\:") != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // A leading, doubled or trailing slash leaves an empty part, so /a, a//b and a/ are all
        // refused here.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

bool ReadRecipe(std::string_view text, const std::string& fileName, std::vector<RecipeLine>* lines,
                std::string* error) {
    // Lines gather here and reach *lines only when every check has passed; after a mistake the
    // caller's vector is unchanged.
    std::vector<RecipeLine> read;
    auto fail = [&](int line, const std::string& reason) {
        *error = fileName + ":" + std::to_string(line) + ": " + reason;
        return false;
    };
    int number = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines count too, so the number in a message matches the one an editor
        // shows.
        ++number;
        // With Windows line ends the carriage return would otherwise stick to the last field, and
        // stereo would not be recognised.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.empty() || fields[0][0] == '#') {
            continue;
        }
        RecipeLine recipeLine;
        recipeLine.line = number;
        if (const std::string reason = ParseLine(fields, &recipeLine); !reason.empty()) {
            return fail(number, reason);
        }
        read.push_back(std::move(recipeLine));
    }

    std::set<std::string> outputs;
    for (const RecipeLine& r : read) {
        if (r.kind == Kind::Pak) {
            continue;
        }
        // A picture with an alpha value also writes an .alp file: a.bmp claims a.alp as well, so a
        // copy line for a.alp clashes with it. Cutting four characters is sound because only
        // picture lines set alpha, and ParseLine has made sure their output ends in .bmp.
        if (!outputs.insert(r.out).second ||
            (r.alpha >= 0 && !outputs.insert(r.out.substr(0, r.out.size() - 4) + ".alp").second)) {
            return fail(r.line, "output \"" + r.out + "\" is written twice");
        }
    }
    // A separate pass, because a pak line may stand before the lines whose outputs it holds.
    for (const RecipeLine& r : read) {
        if (r.kind != Kind::Pak) {
            continue;
        }
        bool holds = false;
        for (const RecipeLine& other : read) {
            // Only a pak inside or equal to this one is sought; the reverse case turns up when the
            // outer pak has its turn. As no folders overlap, the first match PakOf finds in
            // Runner.cpp is the only one.
            if (other.kind == Kind::Pak && &other != &r && (Below(other.out, r.out) || other.out == r.out)) {
                return fail(r.line, "pak folder \"" + r.out + "\" overlaps pak folder \"" + other.out + "\"");
            }
            holds = holds || (other.kind != Kind::Pak && Below(other.out, r.out));
        }
        if (!holds) {
            return fail(r.line, "pak folder \"" + r.out + "\" holds no output");
        }
        // The pak is written beside its folder: pak data/img makes data/img.pak, which no other
        // line may write. This holds for a plain run too, though nothing is packed then.
        if (outputs.count(r.out + ".pak") != 0) {
            return fail(r.line, "pak \"" + r.out + ".pak\" is also written as a file");
        }
    }
    *lines = std::move(read);
    return true;
}

} // namespace Tools::DemoData
