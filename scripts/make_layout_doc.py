#!/usr/bin/env python3
"""Writes the record layouts of the delivery and import files from the sheet dictionary.

For makers of other software who produce import files: one table per sheet record with each
field's caption, positions, width and format. Reads data/reference/DIC_*.csv and prints the
tables as Markdown, or, with --out, rewrites the section "Registros das fichas" of that document
(everything after the section's introduction) and leaves the rest of it as it is.

    scripts/make_layout_doc.py --out docs/LAYOUT.md
"""
import argparse
import csv
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
REFERENCE = ROOT / "data" / "reference"

FORMATS = {
    "1": "brancos",
    "2": "texto alinhado à esquerda, completado com brancos",
    "3": "texto alinhado à direita, precedido de brancos",
    "4": "indicador 1/0 (ficha 09), senão inteiro com zeros à esquerda",
    "5": "inteiro com zeros à esquerda",
    "6": "texto (dígitos) alinhado à esquerda, completado com brancos",
    "9": "não gravado (a coluna da tabela é saltada)",
    "10": "valor × 100, inteiro com zeros à esquerda",
    "11": "valor × 100 com zeros à esquerda; negativo: \"-\" e o valor absoluto × 100",
    "16": "valor × 10000 com zeros à esquerda; negativo: \"-\" e o valor absoluto × 10000",
    "22": "indicador: \"1\" verdadeiro, \"0\" falso",
}


def read(table):
    with open(REFERENCE / f"{table}.csv", encoding="utf-8", newline="") as handle:
        return list(csv.DictReader(handle))


def layout_lines(lines, sheet):
    """The lines the delivery writer walks: presentation 0, 1 or 3, layout order not "00"."""
    chosen = [
        line for line in lines
        if line["Nu_Ficha"] == sheet["Nu_Ficha"]
        and line["In_Tipo_Apresentacao"] in ("0", "1", "3")
        and line["Nu_Ordem_Layout"] not in ("", "00")
    ]
    chosen.sort(key=lambda line: (int(line["Nu_Linha_Corrida"]), line["Nu_Ordem_Layout"]))
    return chosen


def captions(lines, sheet_code):
    """Field captions for the import error list: presentation 3, running line = field number."""
    return {
        int(line["Nu_Linha_Corrida"]): line["No_Descricao"]
        for line in lines
        if line["Nu_Ficha"] == sheet_code and line["In_Tipo_Apresentacao"] == "3"
    }


def sheet_section(sheet, lines):
    fields = layout_lines(lines, sheet)
    if not fields:
        return []
    names = captions(lines, sheet["Nu_Ficha"])
    out = [
        f"## Ficha {sheet['Nu_Ficha']} — {sheet['No_Descricao']}",
        "",
        f"Registro de {sheet['Nu_Tamanho_Registro']} caracteres (incluindo o código de controle de 10 "
        "dígitos e o fim de linha CR LF).",
        "",
        "| Campo | Descrição | Posição inicial | Posição final | Tamanho | Formato |",
        "|---|---|---|---|---|---|",
    ]
    for line in fields:
        order = int(line["Nu_Ordem_Layout"])
        caption = line["No_Descricao"] or names.get(order, "")
        code = line["Co_FormatoCol1"]
        out.append(
            f"| {order:02d} | {caption} | {line['Nu_Pos_Inicial']} | {line['Nu_Pos_Final']} | "
            f"{line['Nu_Tamanho']} | {code}: {FORMATS.get(code, '')} |"
        )
    out.append("")
    return out


SECTION = "## Registros das fichas"


def sheet_sections():
    """The per-sheet tables, one level below the section that holds them."""
    sheets = read("DIC_FICHAS")
    lines = read("DIC_LINHAS")
    out = []
    for sheet in sheets:
        out.extend(sheet_section(sheet, lines))
    return "\n".join("#" + line if line.startswith("## ") else line for line in out)


def replace_sheet_sections(document, sections):
    """The document with everything after the introduction of its sheet section replaced."""
    head, found, tail = document.partition(SECTION)
    if not found:
        raise SystemExit(f"the document has no line {SECTION!r}")
    introduction = tail.split("\n### ", 1)[0]
    return head + found + introduction.rstrip("\n") + "\n\n" + sections


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path,
                        help="document whose sheet section is rewritten (default: print the tables)")
    arguments = parser.parse_args()
    sections = sheet_sections()
    if arguments.out:
        document = arguments.out.read_text(encoding="utf-8")
        arguments.out.write_text(replace_sheet_sections(document, sections), encoding="utf-8")
    else:
        sys.stdout.write(sections)


if __name__ == "__main__":
    main()
