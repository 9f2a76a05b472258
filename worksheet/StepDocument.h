#pragma once
// The document a solution window shows, saves as PDF and prints: the
// solution's words as paragraphs, and each matrix as one object that paints
// itself — brackets, the augmented bar, fractions stacked over their rule,
// the pivot on its colour. Qt's rich text would make every fraction a table
// of its own: a 10 x 10 Gauss–Jordan inverse (100 matrices of 10 x 20
// fractions) then takes seconds to lay out, where these objects measure in
// milliseconds and paint only what is in view. They paint with text, so a PDF
// or a print keeps every number as text. The HTML for other programs
// (clipboard) is StepSolutionHtml.

#include <QTextDocument>

#include <memory>

#include "StepSolutions.h"

// The document of `solution`, owning what paints its matrices; `solution`
// is shared with it.
std::unique_ptr<QTextDocument> StepDocument(std::shared_ptr<const TStepSolution> solution);
