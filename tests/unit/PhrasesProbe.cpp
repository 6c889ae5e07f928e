// SPDX-License-Identifier: MIT
// Says what the desktop's GardenPhrases.h says for each line "ENTRY ARGS..."
// on standard input, one line each, for PhrasesAgreeTest.py; an entry it
// does not know is an error, so an entry added to the table is added here.
#include "GardenPhrases.h"

#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

int main()
{
    using Arguments = std::vector<int>;
    const std::map<std::string, std::function<std::string(const Arguments &)>> entries = {
        {"garden",
            [](const Arguments &) {
                return GardenPhrases::garden();
            }},
        {"cell",
            [](const Arguments &a) {
                return GardenPhrases::cell(a.at(0), a.at(1), a.at(2));
            }},
        {"content",
            [](const Arguments &a) {
                return GardenPhrases::content(a.at(0));
            }},
        {"flowers",
            [](const Arguments &a) {
                return GardenPhrases::flowers(a.at(0));
            }},
        {"summary",
            [](const Arguments &a) {
                return GardenPhrases::summary(a.at(0), a.at(1) != 0);
            }},
        {"state",
            [](const Arguments &a) {
                return GardenPhrases::state(a.at(0) != 0);
            }},
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        Arguments arguments;
        for (int value = 0; words >> value;)
            arguments.push_back(value);
        const auto entry = entries.find(name);
        if (entry == entries.end()) {
            std::cerr << "PhrasesProbe: no entry " << name << "\n";
            return 1;
        }
        std::cout << entry->second(arguments) << "\n";
    }
    return 0;
}
