/*
 * Counts a bank's questions by walking parts, sections and chapters down to each group's question
 * list.
 */
#include "bank/BankContent.h"

int BankContent::questionCount() const {
    int count = 0;
    for (const Node& part : parts)
        for (const Node& section : part.children)
            for (const Node& chapter : section.children)
                for (const Group& group : chapter.groups)
                    count += group.questions.size();
    return count;
}
