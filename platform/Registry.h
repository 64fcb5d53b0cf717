#pragma once

#include <QByteArray>
#include <QtGlobal>

// The numbers of the registry calls, as the platform defines them.
namespace Reg {

// A key handle: a predefined root or one returned by Registry::openKey.
using Key = quint32;
// A call's result: Result::Success, or the platform's error number.
using Status = qint32;

inline constexpr Key kLocalMachine = 0x80000002; // HKEY_LOCAL_MACHINE

namespace Result {
inline constexpr Status Success = 0;
inline constexpr Status FileNotFound = 2;
inline constexpr Status AccessDenied = 5;
inline constexpr Status InvalidHandle = 6;
inline constexpr Status MoreData = 234;
} // namespace Result

namespace Type {
inline constexpr quint32 None = 0;
inline constexpr quint32 Sz = 1;
inline constexpr quint32 ExpandSz = 2;
inline constexpr quint32 Binary = 3;
inline constexpr quint32 Dword = 4;
inline constexpr quint32 DwordBigEndian = 5;
inline constexpr quint32 Link = 6;
inline constexpr quint32 MultiSz = 7;
inline constexpr quint32 Qword = 11;
} // namespace Type

namespace Access {
inline constexpr quint32 QueryValue = 0x0001;
inline constexpr quint32 SetValue = 0x0002;
inline constexpr quint32 CreateSubKey = 0x0004;
inline constexpr quint32 EnumerateSubKeys = 0x0008;
inline constexpr quint32 Notify = 0x0010;
inline constexpr quint32 CreateLink = 0x0020;
inline constexpr quint32 ReadControl = 0x00020000;
inline constexpr quint32 Read = ReadControl | QueryValue | EnumerateSubKeys | Notify; // 0x20019
inline constexpr quint32 Write = ReadControl | SetValue | CreateSubKey;               // 0x20006
} // namespace Access

} // namespace Reg

// Reads the registry: open a key, read its values, close it. Texts are 8-bit, in the
// system code page.
class Registry {
public:
    virtual ~Registry() = default;

    // Opens the sub-key at the backslash-separated path under root (a predefined root or
    // an open key), letter case ignored, with the access rights asked for. On Success,
    // key holds the new handle; on any other result it is 0.
    virtual Reg::Status openKey(Reg::Key root, const QByteArray& subKey, quint32 options,
                                quint32 access, Reg::Key& key) = 0;

    // Reads the value of that name (the empty name is the key's default value) into the
    // caller's buffer of size bytes. On Success, type holds the type code, the data stand
    // at the start of the buffer, the rest of the buffer is untouched and size is the
    // data's length. Data longer than size give MoreData, with the buffer untouched and
    // size set to the length needed. A null buffer only asks for type and size.
    virtual Reg::Status queryValue(Reg::Key key, const QByteArray& valueName, quint32& type,
                                   char* data, quint32& size) = 0;

    virtual Reg::Status closeKey(Reg::Key key) = 0;
};
