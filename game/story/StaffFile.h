// The staff file: a forum thread of posts, each a "#thread" line, three header lines and body lines up to
// "##".
#pragma once

#include "game/story/BBSThreadTexture.h"

#include <string>
#include <vector>

// The file's posts in file order in place of the list's; false, with the list empty, when it cannot be
// opened. Headers cut by the end of the file drop their post; a body cut by it keeps the lines read. A post
// keeps its first three body lines: the rest up to "##" is skipped and logged. A body line of another word
// repeats the post's previous line (an empty text line when it is the first).
bool ReadStaffFile(const std::string& path, std::vector<BBSPost>* posts);

// The picture lines of all the posts.
int CountStaffPictures(const std::vector<BBSPost>& posts);
