// The blocks of the laid-out screens' "cfg" files: a tag line, value lines in a fixed order, and "##".
#pragma once

#include "engine/base/file/ScriptReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuonGameSDK4th::GameFrameWithScript {

inline constexpr const char* kLayoutBlockEnd = "##";

// The value lines of one block. A block closed early lacks its last lines: they read as empty and 0.
class CLayoutBlock {
public:
    // Reads after the tag line up to the "##" or the end of the file, keeping the first lineCount lines of
    // fieldCount fields and skipping the rest.
    void Read(Base::File::CScriptReader& reader, int fieldCount, int lineCount);
    bool Has(int line) const { return line >= 0 && line < static_cast<int>(m_Lines.size()); }
    const std::string& Text(int line, int field = 0) const;
    // A field that is not a number, or is absent, gives 0.
    int32_t Int(int line, int field) const;

private:
    std::vector<std::vector<std::string>> m_Lines;
};

// A picture cut into cells with one cell shown, as "#object" and the plate give it.
struct LayoutObject {
    std::string file;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cols = 0;
    int32_t rows = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;

    // The four lines from the first.
    static LayoutObject FromBlock(const CLayoutBlock& block, int first);
};

// A control button with its help picture: the thirteen lines of a button tag.
struct LayoutButton {
    static constexpr int kLineCount = 13;

    std::string file;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cols = 0;
    int32_t rows = 0;
    // Column and row of the normal, over, pushed, pushed-over and disabled cells.
    int cells[10] = {};
    std::string helpFile;
    int32_t helpX = 0;
    int32_t helpY = 0;
    int32_t helpKind = 0;

    static LayoutButton FromBlock(const CLayoutBlock& block);
};

} // namespace QuonGameSDK4th::GameFrameWithScript
