#include "finger/texts/FingerTexts.h"

namespace finger {

ResTextTable FingerTexts() {
  static constexpr ResTextEntry kTexts[] = {
      {701, "Orbelink Finger\n\nFinger\nFinger Sites (*.fgr)\n.fgr\nVelmoraFinger\nFinger Site"},
      {801, "&Copy"},
      {804, "Disconnected."},
      {805, "Unable to initialise with the given data."},
      {806, "Finger Site"},
      {807, "Main"},
      {808, "Finger User"},
      {809, "&Finger"},
      {813, "Disconnected."},
      {815, "Finger Options"},
      {817, "Finger Properties"},

      // Site directory. Topic 0: sites that show what finger can still do.
      {10001, "Telehack, a network of the early days, its users"},
      {10002, "plan.cat, a home for .plan files"},
      {10003, "Happy Net Box, status lines of its users"},
      {10004, "graph.no, how to ask it for a weather forecast"},
      {10005, "."},
      {11001, "@telehack.com"},
      {11002, "@plan.cat"},
      {11003, "@happynetbox.com"},
      {11004, "help@graph.no"},
      // Topics 1 (vending machines) and 2 (earthquake information): no such service
      // answers finger any more, so their lists are empty.
      {15001, "."},
      {20001, "."},
      // Topic 3: weather forecasts of graph.no, which answers for any city it knows.
      {25001, "New York, NY"},
      {25002, "Chicago, IL"},
      {25003, "Seattle, WA"},
      {25004, "Denver, CO"},
      {25005, "."},
      {26001, "newyork@graph.no"},
      {26002, "chicago@graph.no"},
      {26003, "seattle@graph.no"},
      {26004, "denver@graph.no"},
      // Topic 4: public-access systems that list their users.
      {30001, "SDF Public Access UNIX System"},
      {30002, "tilde.team"},
      {30003, "tilde.town"},
      {30004, "The Zaibatsu (circumlunar.space)"},
      {30005, "."},
      {31001, "@sdf.org"},
      {31002, "@tilde.team"},
      {31003, "@tilde.town"},
      {31004, "@republic.circumlunar.space"},

      {61000, "Type a user and a host as user@host in the New Finger dialog's site box to "
              "finger that user at once."},
      {61001, "Leave the user name empty to see everybody who is logged in at a site."},
      {61002, "Double-click a user in a table of users to finger that user in a window of "
              "its own."},
      {61003, "Right-click a host name or an address in the text to finger it, or to ping "
              "the host."},
      {61004, "Save a site with Save As and open the .fgr file later to ask again."},
      {61005, "Press F5 to ask the site again, and Esc to stop a query that takes too long."},
  };
  return kTexts;
}

}  // namespace finger
