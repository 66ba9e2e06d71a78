// The string library: format() with printf-style conversions.
#include "squirrel/include/sqstdstring.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const size_t kMaxConversion = 32;

bool IsFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output) {
    const SQChar* format;
    if (SQ_FAILED(sq_getstring(v, nformatstringidx, &format)))
        return sq_throwerror(v, "string expected for the format");
    SQInteger formatLen = sq_getsize(v, nformatstringidx);
    SQInteger arg = nformatstringidx + 1;
    std::string out;
    for (SQInteger n = 0; n < formatLen;) {
        if (format[n] != '%') {
            out.push_back(format[n++]);
            continue;
        }
        if (n + 1 < formatLen && format[n + 1] == '%') {
            out.push_back('%');
            n += 2;
            continue;
        }
        std::string conversion = "%";
        ++n;
        while (n < formatLen && IsFlag(format[n]))
            conversion.push_back(format[n++]);
        while (n < formatLen && IsDigit(format[n]))
            conversion.push_back(format[n++]);
        if (n < formatLen && format[n] == '.') {
            conversion.push_back(format[n++]);
            while (n < formatLen && IsDigit(format[n]))
                conversion.push_back(format[n++]);
        }
        if (n >= formatLen || conversion.size() > kMaxConversion)
            return sq_throwerror(v, "invalid format");
        char conv = format[n++];
        if (arg > sq_gettop(v))
            return sq_throwerror(v, "not enough paramters for the given format string");
        char buf[512];
        switch (conv) {
        case 'd':
        case 'i':
        case 'c':
        case 'o':
        case 'u':
        case 'x':
        case 'X': {
            SQInteger i;
            if (SQ_FAILED(sq_getinteger(v, arg, &i)))
                return sq_throwerror(v, "integer expected for the format");
            conversion.push_back(conv);
            snprintf(buf, sizeof(buf), conversion.c_str(), i);
            out += buf;
            break;
        }
        case 'f':
        case 'g':
        case 'G':
        case 'e':
        case 'E': {
            SQFloat f;
            if (SQ_FAILED(sq_getfloat(v, arg, &f)))
                return sq_throwerror(v, "float expected for the format");
            conversion.push_back(conv);
            snprintf(buf, sizeof(buf), conversion.c_str(), static_cast<double>(f));
            out += buf;
            break;
        }
        case 's': {
            const SQChar* s;
            if (SQ_FAILED(sq_getstring(v, arg, &s)))
                return sq_throwerror(v, "string expected for the format");
            conversion.push_back(conv);
            int need = snprintf(nullptr, 0, conversion.c_str(), s);
            std::string piece(need > 0 ? static_cast<size_t>(need) : 0, '\0');
            snprintf(piece.data(), piece.size() + 1, conversion.c_str(), s);
            out += piece;
            break;
        }
        default:
            return sq_throwerror(v, "invalid format");
        }
        ++arg;
    }
    SQChar* dest = sq_getscratchpad(v, static_cast<SQInteger>(out.size()) + 1);
    memcpy(dest, out.data(), out.size());
    dest[out.size()] = 0;
    *outlen = static_cast<SQInteger>(out.size());
    *output = dest;
    return SQ_OK;
}

namespace {

SQInteger StringFormat(HSQUIRRELVM v) {
    SQChar* dest;
    SQInteger len;
    if (SQ_FAILED(sqstd_format(v, 2, &len, &dest)))
        return SQ_ERROR;
    sq_pushstring(v, dest, len);
    return 1;
}

} // namespace

SQRESULT sqstd_register_stringlib(HSQUIRRELVM v) {
    sq_pushstring(v, "format", -1);
    sq_newclosure(v, StringFormat, 0);
    sq_setparamscheck(v, -2, ".s");
    sq_setnativeclosurename(v, -1, "format");
    sq_newslot(v, -3, SQFalse);
    return SQ_OK;
}
