// The staff file's reader.
#include "game/story/StaffFile.h"

#include "engine/base/auxiliary/DebugPrint.h"
#include "engine/base/file/ScriptReader.h"

namespace {

// Room for this many fields a line; only the first two are looked at.
constexpr int kFields = 10;
constexpr int32_t kPictureRows = 7;

// A picture takes seven rows, so a post with one text line and one picture has 1 + 1 + 7 = 9 rows,
// the first being counted before the body is read.
int32_t RowsOf(const BBSPostLine& line) {
    return line.kind == BBSPostLine::kPicture ? kPictureRows : 1;
}

// The body up to "##" or the end of the file.
void ReadBody(QuonGameSDK4th::Base::File::CScriptReader& reader, const std::string& path, BBSPost* post) {
    std::string fields[kFields];
    bool dropped = false;
    while (reader.ReadLine(fields, kFields)) {
        if (fields[0] == "##") {
            break;
        }
        // Lines over the limit are still read, so that the reader leaves the post at its "##" and
        // not in its middle.
        if (post->lines.size() >= BBSPost::kMaxLines) {
            dropped = true;
            continue;
        }
        BBSPostLine line;
        if (fields[0] == "msg") {
            line = {fields[1], BBSPostLine::kText};
        } else if (fields[0] == "link") {
            line = {fields[1], BBSPostLine::kLink};
        } else if (fields[0] == "img") {
            line = {fields[1], BBSPostLine::kPicture};
        } else if (!post->lines.empty()) {
            // Copies the whole line, kind included, so repeating a picture adds seven more rows.
            line = post->lines.back();
        }
        post->rows += RowsOf(line);
        post->lines.push_back(line);
    }
    if (dropped) {
        QuonGameSDK4th::Base::Auxiliary::ErrorPrint(
            "%s: a post of \"%s\" has more than %d lines; the rest is not shown", path.c_str(),
            post->header1.c_str(), BBSPost::kMaxLines);
    }
}

} // namespace

bool ReadStaffFile(const std::string& path, std::vector<BBSPost>* posts) {
    // Cleared before the file is opened, so a failed load cannot leave an earlier thread's posts
    // behind.
    posts->clear();
    QuonGameSDK4th::Base::File::CScriptReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    std::string fields[kFields];
    while (reader.ReadLine(fields, kFields)) {
        // Whatever stands between posts is passed over until the next "#thread".
        if (fields[0] != "#thread") {
            continue;
        }
        BBSPost post;
        post.rows = 1;
        std::string* headers[] = {&post.header1, &post.header2, &post.header3};
        bool whole = true;
        for (std::string* header : headers) {
            if (!reader.ReadLine(fields, kFields)) {
                whole = false;
                break;
            }
            *header = fields[0];
        }
        if (!whole) {
            break;
        }
        ReadBody(reader, path, &post);
        posts->push_back(std::move(post));
    }
    return true;
}

// CStaffRollScene::Init grants 300 extra frames for each of these when it spreads its pictures
// over the thread's length.
int CountStaffPictures(const std::vector<BBSPost>& posts) {
    int count = 0;
    for (const BBSPost& post : posts) {
        for (const BBSPostLine& line : post.lines) {
            count += line.kind == BBSPostLine::kPicture ? 1 : 0;
        }
    }
    return count;
}
