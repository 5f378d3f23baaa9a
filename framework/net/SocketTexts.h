#pragma once
// The resource library texts the socket shows: the error texts 5000-5050, the generic error
// text 31 (a format with one integer placeholder) and the error box captions 32-36.

#include <string>

std::string SocketResourceText(int id);
