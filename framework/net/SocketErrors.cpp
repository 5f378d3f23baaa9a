/*
 * Turns platform failures into the suite's socket error numbers, and those numbers into text for
 * the user. An errno value goes through a mapping table; a getaddrinfo result goes through a
 * switch that falls back on the same table for system errors. The number's position in a second
 * table then selects its resource text, and a number not in that table gets a generic text that
 * contains it.
 */
#include "framework/net/SocketErrors.h"

#include "framework/text/ResText.h"

#include <netdb.h>

#include <cerrno>
#include <iterator>

namespace {

struct ErrnoMapping {
  int errnoValue;
  int code;
};

// Searched from the top, so the first match wins; several errno values may share one code, as
// EACCES and EPERM do.
constexpr ErrnoMapping kErrnoMappings[] = {
    {EINTR, kSocketErrorInterrupted},
    {EBADF, kSocketErrorBadHandle},
    {EACCES, kSocketErrorAccessDenied},
    {EPERM, kSocketErrorAccessDenied},
    {EFAULT, kSocketErrorBadAddress},
    {EINVAL, kSocketErrorInvalidArgument},
    {EMFILE, kSocketErrorTooManyOpen},
    {ENFILE, kSocketErrorTooManyOpen},
    {EAGAIN, kSocketErrorWouldBlock},
    {EINPROGRESS, kSocketErrorInProgress},
    {EALREADY, kSocketErrorAlready},
    {ENOTSOCK, kSocketErrorNotSocket},
    {EDESTADDRREQ, kSocketErrorDestinationRequired},
    {EMSGSIZE, kSocketErrorMessageSize},
    {EPROTOTYPE, kSocketErrorProtocolType},
    {ENOPROTOOPT, kSocketErrorProtocolOption},
    {EPROTONOSUPPORT, kSocketErrorProtocolNotSupported},
    {ESOCKTNOSUPPORT, kSocketErrorSocketTypeNotSupported},
    {EOPNOTSUPP, kSocketErrorOperationNotSupported},
    {EPFNOSUPPORT, kSocketErrorProtocolFamily},
    {EAFNOSUPPORT, kSocketErrorAddressFamily},
    {EADDRINUSE, kSocketErrorAddressInUse},
    {EADDRNOTAVAIL, kSocketErrorAddressNotAvailable},
    {ENETDOWN, kSocketErrorNetworkDown},
    {ENETUNREACH, kSocketErrorNetworkUnreachable},
    {ENETRESET, kSocketErrorNetworkReset},
    {ECONNABORTED, kSocketErrorConnectionAborted},
    {ECONNRESET, kSocketErrorConnectionReset},
    // A send to a peer that is gone: to the user the same as a reset connection.
    {EPIPE, kSocketErrorConnectionReset},
    {ENOBUFS, kSocketErrorNoBufferSpace},
    {ENOMEM, kSocketErrorNoBufferSpace},
    {EISCONN, kSocketErrorAlreadyConnected},
    {ENOTCONN, kSocketErrorNotConnected},
    {ESHUTDOWN, kSocketErrorShutDown},
    {ETOOMANYREFS, kSocketErrorTooManyReferences},
    {ETIMEDOUT, kSocketErrorTimedOut},
    {ECONNREFUSED, kSocketErrorConnectionRefused},
    {ELOOP, kSocketErrorLoop},
    {ENAMETOOLONG, kSocketErrorNameTooLong},
    {EHOSTDOWN, kSocketErrorHostDown},
    {EHOSTUNREACH, kSocketErrorHostUnreachable},
    {ENOTEMPTY, kSocketErrorNotEmpty},
    {EUSERS, kSocketErrorUsers},
    {EDQUOT, kSocketErrorDiskQuota},
    {ESTALE, kSocketErrorStale},
    {EREMOTE, kSocketErrorRemote},
};

// The errors that have a text of their own, in the order of their texts.
constexpr int kCodesWithText[] = {
    10004, 10009, 10013, 10014, 10022, 10024, 10035, 10036, 10037, 10038, 10039,
    10040, 10041, 10042, 10043, 10044, 10045, 10046, 10047, 10048, 10049, 10050,
    10051, 10052, 10053, 10054, 10055, 10056, 10057, 10058, 10059, 10060, 10061,
    10062, 10063, 10064, 10065, 10066, 10067, 10068, 10069, 10070, 10071, 10101,
    10091, 10092, 10093, 11001, 11002, 11003, 11004,
};

// The text number is this base plus the index in kCodesWithText, so inserting or reordering codes
// there shifts the texts of those behind.
constexpr int kFirstErrorText = 5000;
constexpr int kGenericErrorText = 31;
constexpr int kFirstCaption = 32;

}  // namespace

int SocketErrorFromErrno(int errnoValue) {
  // POSIX lets EWOULDBLOCK differ from EAGAIN; testing it here covers both cases without a second
  // table row.
  if (errnoValue == EWOULDBLOCK) return kSocketErrorWouldBlock;
  for (const auto& mapping : kErrnoMappings) {
    if (mapping.errnoValue == errnoValue) return mapping.code;
  }
  // Zero also ends up here and stays 0, meaning no error.
  return errnoValue;
}

int SocketErrorFromLookup(int gaiResult, int errnoValue) {
  switch (gaiResult) {
    case 0: return 0;
    case EAI_NONAME: return kSocketErrorHostNotFound;
    case EAI_AGAIN: return kSocketErrorTryAgain;
#ifdef EAI_NODATA
    case EAI_NODATA: return kSocketErrorNoData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return kSocketErrorNoData;
#endif
    case EAI_MEMORY: return kSocketErrorNoBufferSpace;
    // An errno of 0 would come back as 0 and turn the failed lookup into a success, so it becomes
    // kSocketErrorNoRecovery.
    case EAI_SYSTEM: return errnoValue ? SocketErrorFromErrno(errnoValue) : kSocketErrorNoRecovery;
    default: return kSocketErrorNoRecovery;
  }
}

// The search is by position, not by numeric order: 10061 is at index 32 and gives 5032, while
// 10101 stands before 10091 and gives 5043.
int SocketErrorTextId(int code) {
  for (size_t i = 0; i < std::size(kCodesWithText); ++i) {
    if (kCodesWithText[i] == code) return kFirstErrorText + int(i);
  }
  return 0;
}

std::string SocketErrorText(int code) {
  if (const int id = SocketErrorTextId(code)) return LoadResText(id);
  return FormatResText(kGenericErrorText, {std::to_string(code)});
}

// Captions are consecutive resource texts: phase 0 loads 32 and phase 4 loads 36, so the
// SocketPhase values must keep matching that order.
std::string SocketErrorCaption(int phase) { return LoadResText(kFirstCaption + phase); }
