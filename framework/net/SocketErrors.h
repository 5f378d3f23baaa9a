#pragma once
// The suite's socket error numbers. They keep the numbering of the select-style socket
// interface the suite was first written for, so that every error has one number and one text
// (resource library text 5000 + its position in the table) on every platform.

#include <string>

constexpr int kSocketErrorInterrupted = 10004;
constexpr int kSocketErrorBadHandle = 10009;
constexpr int kSocketErrorAccessDenied = 10013;
constexpr int kSocketErrorBadAddress = 10014;
constexpr int kSocketErrorInvalidArgument = 10022;
constexpr int kSocketErrorTooManyOpen = 10024;
constexpr int kSocketErrorWouldBlock = 10035;
constexpr int kSocketErrorInProgress = 10036;
constexpr int kSocketErrorAlready = 10037;
constexpr int kSocketErrorNotSocket = 10038;
constexpr int kSocketErrorDestinationRequired = 10039;
constexpr int kSocketErrorMessageSize = 10040;
constexpr int kSocketErrorProtocolType = 10041;
constexpr int kSocketErrorProtocolOption = 10042;
constexpr int kSocketErrorProtocolNotSupported = 10043;
constexpr int kSocketErrorSocketTypeNotSupported = 10044;
constexpr int kSocketErrorOperationNotSupported = 10045;
constexpr int kSocketErrorProtocolFamily = 10046;
constexpr int kSocketErrorAddressFamily = 10047;
constexpr int kSocketErrorAddressInUse = 10048;
constexpr int kSocketErrorAddressNotAvailable = 10049;
constexpr int kSocketErrorNetworkDown = 10050;
constexpr int kSocketErrorNetworkUnreachable = 10051;
constexpr int kSocketErrorNetworkReset = 10052;
constexpr int kSocketErrorConnectionAborted = 10053;
constexpr int kSocketErrorConnectionReset = 10054;
constexpr int kSocketErrorNoBufferSpace = 10055;
constexpr int kSocketErrorAlreadyConnected = 10056;
constexpr int kSocketErrorNotConnected = 10057;
constexpr int kSocketErrorShutDown = 10058;
constexpr int kSocketErrorTooManyReferences = 10059;
constexpr int kSocketErrorTimedOut = 10060;
constexpr int kSocketErrorConnectionRefused = 10061;
constexpr int kSocketErrorLoop = 10062;
constexpr int kSocketErrorNameTooLong = 10063;
constexpr int kSocketErrorHostDown = 10064;
constexpr int kSocketErrorHostUnreachable = 10065;
constexpr int kSocketErrorNotEmpty = 10066;
constexpr int kSocketErrorProcessLimit = 10067;
constexpr int kSocketErrorUsers = 10068;
constexpr int kSocketErrorDiskQuota = 10069;
constexpr int kSocketErrorStale = 10070;
constexpr int kSocketErrorRemote = 10071;
constexpr int kSocketErrorDisconnecting = 10101;
constexpr int kSocketErrorSystemNotReady = 10091;
constexpr int kSocketErrorVersionNotSupported = 10092;
constexpr int kSocketErrorNotInitialised = 10093;
constexpr int kSocketErrorHostNotFound = 11001;
constexpr int kSocketErrorTryAgain = 11002;
constexpr int kSocketErrorNoRecovery = 11003;
constexpr int kSocketErrorNoData = 11004;

// The socket error number for an errno value; an errno without one stays as it is.
int SocketErrorFromErrno(int errnoValue);
// The socket error number for a getaddrinfo result (EAI_SYSTEM uses `errnoValue`).
int SocketErrorFromLookup(int gaiResult, int errnoValue);

// Resource library text number of a socket error's text; 0 when the error has none of its
// own and the generic text (one integer placeholder) is to be used.
int SocketErrorTextId(int code);
// The text the user sees for an error number.
std::string SocketErrorText(int code);
// The caption of the error box of a phase (0 connect … 4 accept).
std::string SocketErrorCaption(int phase);
