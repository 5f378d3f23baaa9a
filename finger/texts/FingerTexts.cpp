/*
 * Supplies the texts that are looked up by number: document string and commands, the site
 * directory, and the tips. The directory is a set of parallel lists in which an address stands
 * 1000 above its name, as 26003 does for Seattle at 25003. DirectorySiteNames reads names up to
 * the "." entry, while DirectoryAddress goes by index alone, so the address lists here carry no
 * end mark.
 */
#include "finger/texts/FingerTexts.h"

namespace finger {

// A new site takes two entries, and the end mark moves on by one: in topic 4 the name would become
// 30005, the address 31005 and the "." 30006. A topic without sites keeps its "." as the only
// entry.
ResTextTable FingerTexts() {
  // Some entries repeat constants of namespace texts, such as 804 with kDisconnected and 815 with
  // kOptionsTitle, so a change of wording has to be made in both places.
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

      {61000, "You can click the right mouse button on an item or area of the screen to open "
              "a shortcut menu for quick access to commands."},
      {61001, "You can save Finger sites to the Almanor for easy retrieval later."},
      {61002, "Some sites do not accept Finger for security, privacy or for reasons of "
              "anonymity."},
      {61003, "Visit the Velmora home page for news about Orbelink Finger and its updates."},
      {61004, "To look for a person's e-mail address, finger the person's name with the site "
              "of the person's provider, as in smith@example.org: many servers list every "
              "user whose name matches."},
      {61005, "When you use a Finger search for a site, you can double click any URL in the "
              "text to connect to the address."},
      {61006, "If you cannot connect to a site, the Ping dialog appears. Click Ping to see if "
              "the site you want to connect to actually exists."},
      {61007, "When you finger a whole site, double-click a user name in the list of users to "
              "finger that person."},
  };
  // The array is static and so still exists after the return, whatever the table keeps of it.
  return kTexts;
}

}  // namespace finger
