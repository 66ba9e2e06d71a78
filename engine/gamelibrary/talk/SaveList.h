// Lists and fixed blocks in the talk save streams: a list is a 32-bit count, then the elements in order; a
// block is its values one after the other, with no count.
#pragma once

#include "engine/base/file/Archive.h"

#include <cstdint>
#include <iterator>
#include <type_traits>

namespace QuonGameSDK4th::GameLibrary {

// The elements a stored count may bring in: none for a count of 0 or less; otherwise no more than the bytes
// left in the stream can hold at minimumBytes each, or 1000 when that is more, so that a damaged count
// allocates little while a stream cut inside a list still gives its missing entries.
uint32_t LimitListCount(Base::File::IArchive& archive, int32_t count, uint32_t minimumBytes);

// Storing writes the count and every element; loading empties the list, reads the count as a signed value
// and appends that many (limited as above) default elements, each read in place.
template <class List, class SerializeElement>
void SerializeList(Base::File::IArchive& archive, List& list, uint32_t minimumBytes,
                   SerializeElement serializeElement) {
    if (archive.IsStoring()) {
        uint32_t count = static_cast<uint32_t>(list.size());
        archive.Serialize(count);
        for (auto& element : list) {
            serializeElement(archive, element);
        }
        return;
    }
    list.clear();
    int32_t stored = 0;
    archive.Serialize(stored);
    const uint32_t count = LimitListCount(archive, stored, minimumBytes);
    for (uint32_t i = 0; i < count; ++i) {
        serializeElement(archive, list.emplace_back());
    }
}

// The same for elements that are records of their own.
template <class List>
void SerializeList(Base::File::IArchive& archive, List& list, uint32_t minimumBytes) {
    SerializeList(archive, list, minimumBytes,
                  [](Base::File::IArchive& stream, auto& element) { stream.Serialize(element); });
}

// Every value of a block in turn, so that a stream ending inside it still gives the values before the end. A
// contiguous block of plain numbers moves in one piece when the stream holds all of it: the same bytes.
template <class Block>
void SerializeBlock(Base::File::IArchive& archive, Block& block) {
    using Value = std::remove_reference_t<decltype(*std::data(block))>;
    if constexpr (std::is_arithmetic_v<Value> && !std::is_same_v<Value, bool>) {
        const size_t bytes = std::size(block) * sizeof(Value);
        const size_t size = archive.GetBuffer().size();
        const bool whole =
            archive.IsStoring() || (archive.GetPosition() <= size && size - archive.GetPosition() >= bytes);
        if (whole && bytes <= UINT32_MAX) {
            archive.SerializeBytes(std::data(block), static_cast<uint32_t>(bytes));
            return;
        }
    }
    for (auto& value : block) {
        archive.Serialize(value);
    }
}

// A block's value by index: a read outside it gives the type's zero, a write there does nothing.
template <class Block>
auto BlockValue(const Block& block, int index) {
    using Value = std::decay_t<decltype(block[0])>;
    return index >= 0 && static_cast<size_t>(index) < std::size(block) ? block[index] : Value();
}

template <class Block, class Value>
void SetBlockValue(Block& block, int index, const Value& value) {
    if (index >= 0 && static_cast<size_t>(index) < std::size(block)) {
        block[index] = value;
    }
}

} // namespace QuonGameSDK4th::GameLibrary
