/*
 * Turns the numeric id of a socket message into its English text by one lookup in a constant
 * table. The table is built inside a function on first use and shared by every later call, so
 * callers need no set-up step. An id without an entry gives an empty string rather than an error,
 * and a text with a placeholder is handed out unformatted, so filling it in is left to the caller.
 */
#include "framework/net/SocketTexts.h"

#include <map>

namespace {

// Hands out a reference to the one table instead of a copy. SocketResourceText relies on this,
// because it calls the function twice and compares iterators that must come from the same map.
const std::map<int, std::string>& Texts() {
  // A function-local static is initialised on the first call, even if that call comes from a
  // global's constructor, and the language makes this thread-safe. Keys must stay unique: a
  // repeated id compiles, yet only one of its texts is kept.
  static const std::map<int, std::string> texts = {
      {31, "A network error occurred (error %d)."},
      {32, "Connection Error"},
      {33, "Error Closing Connection"},
      {34, "Error Sending Data"},
      {35, "Error Receiving Data"},
      {36, "Error Accepting Connection"},
      {5000, "The network operation was interrupted."},
      {5001, "The connection handle is not valid."},
      {5002, "Permission to use this network address was denied."},
      {5003, "A network address was not valid."},
      {5004, "An invalid argument was given to the network."},
      {5005, "Too many connections are open."},
      {5006, "The network operation could not finish at once."},
      {5007, "A network operation is already in progress."},
      {5008, "A network operation is already under way on this connection."},
      {5009, "The handle does not belong to a network connection."},
      {5010, "A destination address is required."},
      {5011, "The message is too long for the network."},
      {5012, "The protocol does not suit this kind of connection."},
      {5013, "The network option is not known or not supported."},
      {5014, "The network protocol is not supported."},
      {5015, "This kind of connection is not supported."},
      {5016, "The operation is not supported on this kind of connection."},
      {5017, "The protocol family is not supported."},
      {5018, "The address family is not supported by the protocol."},
      {5019, "The local network address is already in use."},
      {5020, "The network address is not available on this computer."},
      {5021, "The network is down."},
      {5022, "The network cannot be reached."},
      {5023, "The network dropped the connection."},
      {5024, "The connection was aborted on this computer."},
      {5025, "The connection was reset by the remote host."},
      {5026, "There is not enough buffer space for the connection."},
      {5027, "The connection is already open."},
      {5028, "The connection is not open."},
      {5029, "The connection was already shut down."},
      {5030, "Too many references to a network object."},
      {5031, "The connection timed out."},
      {5032, "The remote host refused the connection."},
      {5033, "A name could not be translated because of a loop."},
      {5034, "A name is too long."},
      {5035, "The remote host is down."},
      {5036, "There is no route to the remote host."},
      {5037, "The folder is not empty."},
      {5038, "Too many processes use the network."},
      {5039, "There are too many users."},
      {5040, "The disk quota was exceeded."},
      {5041, "A file handle is no longer valid."},
      {5042, "The item is not available locally."},
      {5043, "The remote host is shutting the connection down."},
      {5044, "The network subsystem is not ready."},
      {5045, "This version of the network subsystem is not supported."},
      {5046, "The network subsystem was not started."},
      {5047, "The host name could not be found."},
      {5048, "The host name could not be looked up just now. Try again later."},
      {5049, "The name service failed and cannot recover."},
      {5050, "The host name has no address of the requested kind."},
  };
  return texts;
}

}  // namespace

std::string SocketResourceText(int id) {
  const auto found = Texts().find(id);
  // The text is copied into the result. Id 5031 gives "The connection timed out.", while 37, which
  // lies between the two blocks of ids, gives an empty string.
  return found == Texts().end() ? std::string() : found->second;
}
