// Lists and fixed blocks in the talk save streams: a list is a 32-bit count, then the elements in order; a
// block is its values one after the other, with no count.
#pragma once

#include "engine/base/file/Archive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>

namespace QuonGameSDK4th::GameLibrary {

// The elements a stored count may bring in: none for a count of 0 or less; otherwise no more than the bytes
// left in the stream can hold at minimumBytes each, or 1000 when that is more, so that a damaged count
// allocates little while a stream cut inside a list still gives its missing entries.
uint32_t LimitListCount(Base::File::IArchive& archive, int32_t count, uint32_t minimumBytes);

// Each text in turn as the archive's own text form; a run of empty texts, each its zero length, moves in one
// piece: the same bytes.
void SerializeTexts(Base::File::IArchive& archive, std::string* texts, size_t count);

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

// Every value of a block in turn, so that a stream ending inside it still gives the values before the end and
// zeros (empty texts) from there on. Plain numbers move in one piece, as many as the stream holds, and so do
// runs of empty texts: the same bytes.
template <class Block>
void SerializeBlock(Base::File::IArchive& archive, Block& block) {
    using Value = std::remove_reference_t<decltype(*std::data(block))>;
    if constexpr (std::is_same_v<Value, std::string>) {
        SerializeTexts(archive, std::data(block), std::size(block));
        return;
    } else if constexpr (std::is_arithmetic_v<Value> && !std::is_same_v<Value, bool>) {
        size_t held = std::size(block);
        if (archive.IsLoading()) {
            const size_t size = archive.GetBuffer().size();
            const size_t position = archive.GetPosition();
            held = std::min(held, position < size ? (size - position) / sizeof(Value) : 0);
        }
        if (held * sizeof(Value) <= UINT32_MAX) {
            if (held != 0) {
                archive.SerializeBytes(std::data(block), static_cast<uint32_t>(held * sizeof(Value)));
            }
            std::fill(std::data(block) + held, std::data(block) + std::size(block), Value());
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
