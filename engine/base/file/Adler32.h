// The Adler-32 sum that ends a zlib stream, computed sixteen bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuonGameSDK4th::Base::File {

// The sum of length bytes from its initial value 1, equal to zlib's adler32(1, data, length).
uint32_t Adler32(const unsigned char* data, size_t length);

} // namespace QuonGameSDK4th::Base::File
