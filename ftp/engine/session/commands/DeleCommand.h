#pragma once
// DELE: deletes each file of a name list.

#include "ftp/engine/session/commands/NameListCommand.h"

class CDeleCommand final : public CNameListCommand {
 public:
  using CNameListCommand::CNameListCommand;

 protected:
  std::string_view Verb() const override { return "DELE "; }
  std::string_view Action() const override { return "delete"; }
};
