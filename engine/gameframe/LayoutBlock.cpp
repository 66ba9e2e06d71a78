// The blocks of the laid-out screens' "cfg" files.
#include "engine/gameframe/LayoutBlock.h"

#include "engine/base/auxiliary/StringHelpers.h"

namespace QuonGameSDK4th::GameFrameWithScript {

void CLayoutBlock::Read(Base::File::CScriptReader& reader, int fieldCount, int lineCount) {
    m_Lines.clear();
    std::vector<std::string> fields(static_cast<size_t>(fieldCount));
    // fieldCount must be at least 1, since the first field is compared with the end mark. The
    // compare runs only after a successful read, so old fields are not tested at the end of the
    // file.
    while (reader.ReadLine(fields.data(), fieldCount) && fields[0] != kLayoutBlockEnd) {
        // Surplus lines are still read, so the reader ends up behind the "##" and the next tag can
        // be looked for from there.
        if (static_cast<int>(m_Lines.size()) < lineCount) {
            m_Lines.push_back(fields);
        }
    }
}

const std::string& CLayoutBlock::Text(int line, int field) const {
    // The result is a reference, so the empty string has to outlive the call. A reference to a
    // stored field lasts until the next Read.
    static const std::string kEmpty;
    if (!Has(line)) {
        return kEmpty;
    }
    const std::vector<std::string>& fields = m_Lines[static_cast<size_t>(line)];
    return field >= 0 && field < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(field)]
                                                                 : kEmpty;
}

int32_t CLayoutBlock::Int(int line, int field) const {
    return Base::Auxiliary::StringToInt(Text(line, field));
}

LayoutObject LayoutObject::FromBlock(const CLayoutBlock& block, int first) {
    LayoutObject object;
    // With first = 4 the lines are 4 for the file, 5 for the position, 6 for columns and rows, and
    // 7 for the shown cell.
    object.file = block.Text(first);
    object.x = block.Int(first + 1, 0);
    object.y = block.Int(first + 1, 1);
    object.cols = block.Int(first + 2, 0);
    object.rows = block.Int(first + 2, 1);
    object.cellX = block.Int(first + 3, 0);
    object.cellY = block.Int(first + 3, 1);
    return object;
}

LayoutButton LayoutButton::FromBlock(const CLayoutBlock& block) {
    LayoutButton button;
    button.file = block.Text(0);
    button.x = block.Int(1, 0);
    button.y = block.Int(1, 1);
    button.cols = block.Int(2, 0);
    button.rows = block.Int(2, 1);
    for (int state = 0; state < 5; ++state) {
        button.cells[state * 2] = block.Int(3 + state, 0);
        button.cells[state * 2 + 1] = block.Int(3 + state, 1);
    }
    button.helpFile = block.Text(8);
    button.helpX = block.Int(9, 0);
    button.helpY = block.Int(9, 1);
    button.helpKind = block.Int(12, 0);
    return button;
}

} // namespace QuonGameSDK4th::GameFrameWithScript
