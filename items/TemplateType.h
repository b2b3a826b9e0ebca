#pragma once

/// The kind of picture a drawing was coloured on.
enum class TemplateType { Picture = 0, Book = 1, Canvas = 2 };
