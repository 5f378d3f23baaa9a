#pragma once
// RMD: removes each folder of a name list.

#include "ftp/engine/session/commands/NameListCommand.h"

class CRmdCommand final : public CNameListCommand {
 public:
  using CNameListCommand::CNameListCommand;

 protected:
  std::string_view Verb() const override { return "RMD "; }
  std::string_view Action() const override { return "remove the folder"; }
};
