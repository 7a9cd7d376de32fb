#!/usr/bin/env python3
"""Builds the code tables of the reference data from public source files.

Writes CB_MUNICIPIO.csv, CB_PAIS.csv, CB_NATUREZA_JURIDICA.csv and CB_ATIVIDADE_ECONOMICA.csv
into data/reference. The small hand-written code tables (months, events, asset types and the
like) are kept by hand in that folder and are not touched here.

Usage:
    convert_code_tables.py [SOURCE ...] [--output DIR] [--schema FILE]

Each SOURCE is a folder holding the source files or one of the files itself (recognised by its
name); a table whose source files are not all given is not written. Without SOURCE the folder
../shared/data next to the repository is read. The rules
applied and the rows left out are described in data/README.md; run with --verbose to list them.

The output is deterministic: the same sources give byte-identical files.
"""

import argparse
import csv
import re
import sys
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
DEFAULT_SOURCE = REPOSITORY.parent / "shared" / "data"
DEFAULT_OUTPUT = REPOSITORY / "data" / "reference"
DEFAULT_SCHEMA = REPOSITORY / "data" / "schema" / "vora2005.sql"

SOURCE_FILES = (
    "municipios.csv",
    "estados.csv",
    "paises_bacen.csv",
    "naturezas_juridicas.csv",
    "cnae10_classes.csv",
)

# Municipalities -----------------------------------------------------------------------------

# Installed after 2004 (SIAFI code: name/UF, year of installation).
MUNICIPALITIES_INSTALLED_AFTER_2004 = {
    "1178": "Figueirão/MS, 2005",
    "1184": "Ipiranga do Norte/MT, 2005",
    "1186": "Itanhangá/MT, 2005",
    "1188": "Aroeiras do Itaim/PI, 2005",
    "1180": "Nazária/PI, 2009",
    "1190": "Mojuí dos Campos/PA, 2013",
    "1192": "Balneário Rincão/SC, 2013",
    "1194": "Pescaria Brava/SC, 2013",
    "1196": "Paraíso das Águas/MS, 2013",
    "1182": "Boa Esperança do Norte/MT, 2025",
}

# Countries ----------------------------------------------------------------------------------

HOME_COUNTRY = "105"

# Names that the newest source spells as they were before 2004 or after it.
COUNTRY_NAMES_IN_2004 = {
    "388": "Sérvia e Montenegro",  # the union's name from 2003 to 2006; the source says Iugoslávia
}

# Legal natures ------------------------------------------------------------------------------

# Codes of the source created after 2004: certainly (EIRELI, single-member law firm) or probably.
LEGAL_NATURES_CREATED_AFTER_2004 = {
    "2305", "2313", "2321",
    "1210", "1228", "1236", "1244", "1252", "1260", "1279", "2330",
    "3271", "3280", "3298", "3301", "3310", "4081", "4090", "4111", "4124",
}

# The company register numbers the partnership "em nome coletivo" 2076, not 2070 as the source.
LEGAL_NATURE_CODES_IN_REGISTER = {"2070": "2076"}

# Codes of 2004 that the newer source no longer has.
LEGAL_NATURES_MISSING_FROM_SOURCE = {
    "2100": ("2", "Sociedade Mercantil de Capital e Indústria"),
}

# The legal natures under which a company may be in the Simples.
SIMPLES_LEGAL_NATURES = ("2062", "2076", "2089", "2100", "2135", "2194")

LEGAL_NATURE_GROUP_ROW = "0000"

# Economic activities ------------------------------------------------------------------------

ACTIVITY_HEADING_ROW = "0000000"
ACTIVITY_DIVISION_CLASS = "00"

# Names of the CNAE divisions, the top level of the activity tree.
CNAE_DIVISIONS = {
    "01": "Agricultura, pecuária e serviços relacionados",
    "02": "Silvicultura, exploração florestal e serviços relacionados",
    "05": "Pesca, aqüicultura e serviços relacionados",
    "10": "Extração de carvão mineral",
    "11": "Extração de petróleo e serviços relacionados",
    "13": "Extração de minerais metálicos",
    "14": "Extração de minerais não-metálicos",
    "15": "Fabricação de produtos alimentícios e bebidas",
    "16": "Fabricação de produtos do fumo",
    "17": "Fabricação de produtos têxteis",
    "18": "Confecção de artigos do vestuário e acessórios",
    "19": "Preparação de couros e fabricação de artefatos de couro, artigos de viagem e calçados",
    "20": "Fabricação de produtos de madeira",
    "21": "Fabricação de celulose, papel e produtos de papel",
    "22": "Edição, impressão e reprodução de gravações",
    "23": "Fabricação de coque, refino de petróleo, elaboração de combustíveis nucleares e "
          "produção de álcool",
    "24": "Fabricação de produtos químicos",
    "25": "Fabricação de artigos de borracha e plástico",
    "26": "Fabricação de produtos de minerais não-metálicos",
    "27": "Metalurgia básica",
    "28": "Fabricação de produtos de metal - exclusive máquinas e equipamentos",
    "29": "Fabricação de máquinas e equipamentos",
    "30": "Fabricação de máquinas para escritório e equipamentos de informática",
    "31": "Fabricação de máquinas, aparelhos e materiais elétricos",
    "32": "Fabricação de material eletrônico e de aparelhos e equipamentos de comunicações",
    "33": "Fabricação de equipamentos de instrumentação médico-hospitalares, instrumentos de "
          "precisão e ópticos, equipamentos para automação industrial, cronômetros e relógios",
    "34": "Fabricação e montagem de veículos automotores, reboques e carrocerias",
    "35": "Fabricação de outros equipamentos de transporte",
    "36": "Fabricação de móveis e indústrias diversas",
    "37": "Reciclagem",
    "40": "Eletricidade, gás e água quente",
    "41": "Captação, tratamento e distribuição de água",
    "45": "Construção",
    "50": "Comércio e reparação de veículos automotores e motocicletas e comércio a varejo de "
          "combustíveis",
    "51": "Comércio por atacado e representantes comerciais e agentes do comércio",
    "52": "Comércio varejista e reparação de objetos pessoais e domésticos",
    "55": "Alojamento e alimentação",
    "60": "Transporte terrestre",
    "61": "Transporte aquaviário",
    "62": "Transporte aéreo",
    "63": "Atividades anexas e auxiliares do transporte e agências de viagem",
    "64": "Correio e telecomunicações",
    "65": "Intermediação financeira",
    "66": "Seguros e previdência privada",
    "67": "Atividades auxiliares da intermediação financeira, seguros e previdência privada",
    "70": "Atividades imobiliárias",
    "71": "Aluguel de veículos, máquinas e equipamentos sem condutores ou operadores e de objetos "
          "pessoais e domésticos",
    "72": "Atividades de informática e serviços relacionados",
    "73": "Pesquisa e desenvolvimento",
    "74": "Serviços prestados principalmente às empresas",
    "75": "Administração pública, defesa e seguridade social",
    "80": "Educação",
    "85": "Saúde e serviços sociais",
    "90": "Limpeza urbana e esgoto e atividades relacionadas",
    "91": "Atividades associativas",
    "92": "Atividades recreativas, culturais e desportivas",
    "93": "Serviços pessoais",
    "95": "Serviços domésticos",
    "99": "Organismos internacionais e outras instituições extraterritoriais",
}

# Activities barred from the Simples, named code by code (seven digits) ...
BARRED_ACTIVITIES = """
1592000 1593802 1594600 1595401 1600401 1600402 2881900 2882700 2994700 3391000 3392800 3393600
3394400 4513600 4522202 4523300 4524100 4534900 4542000 5010507 5030005 5041505 5111000 5112800
5113600 5114400 5115200 5116000 5117900 5118700 5119500 6322303 6323102 6340101 6340102 6340199
6411401 6510200 6521800 6522600 6523400 6531500 6532300 6533100 6535800 6540400 6551000 6592700
6613300 6622200 6630300 6719299 6719901 6719902 6719903 6719905 6719999 7010600 7020300 7031900
7032700 7040800 7210900 7220600 7221400 7229000 7240000 7250800 7310500 7413600 7460802 7470501
7499301 7499306 7499307 7499311 7511600 7512400 7513200 7514000 7521300 7522100 7523000 7524800
7525600 7530200 8020900 8021700 8022500 8030600 8031400 8032200 8033000 8091800 8092600 8093401
8093402 8093403 8093404 8093499 8094200 8096900 8097700 8099302 8099303 8099304 8099305 8099306
8099307 8099399 8511100 8512000 8520000 8531601 8531602 8531604 8531699 8631603 9211801 9211802
9211899 9232001 9239801 9239802 9239803 9239899 9240100 9251700 9261402 9261403 9261404 9261405
9261406 9261499 9304100 9900700
""".split()

# ... and class by class (five digits).
BARRED_CLASSES = """
15911 29912 29920 29939 29955 29963 31810 32905 45110 45128 45217 45225 45250 45292 45314 45322
45330 45411 45438 45497 45500 45519 45527 45594 63126 65242 65340 65595 65919 65935 65994 66117
66125 67113 67121 67202 74110 74128 74160 74209 74403 74500 85138 85146 85154 85162 85324 92312
92525
""".split()


class SourceError(Exception):
    pass


def repair_c1(character):
    # A Windows code-page byte read as Latin-1 comes out as a C1 control character.
    return bytes([ord(character)]).decode("cp1252") if "\x80" <= character <= "\x9f" else character


def clean(text):
    """Trims a name, collapses runs of blanks and repairs mis-decoded dashes."""
    repaired = "".join(repair_c1(character) for character in text).replace("\u2013", "-")
    return " ".join(repaired.split())


def read_csv(path):
    # utf-8-sig: one of the published files starts with a byte-order mark.
    with open(path, encoding="utf-8-sig", newline="") as handle:
        return list(csv.DictReader(handle))


def locate_sources(arguments):
    """Maps each source file name to its path, from folders and files given in any order."""
    found = {}
    for argument in arguments or [str(DEFAULT_SOURCE)]:
        path = Path(argument)
        if path.is_dir():
            for name in SOURCE_FILES:
                if (path / name).is_file():
                    found.setdefault(name, path / name)
        elif path.is_file():
            if path.name in SOURCE_FILES:
                found[path.name] = path
            else:
                print(f"convert_code_tables: {argument}: not a source file, ignored", file=sys.stderr)
        else:
            raise SourceError(f"{argument}: no such file or folder")
    if not found:
        raise SourceError("no source file found")
    return found


# Municipalities -----------------------------------------------------------------------------

def build_municipalities(sources, notes):
    uf_by_ibge = {row["codigo_uf"]: row["uf"] for row in read_csv(sources["estados.csv"])}
    rows = {}
    for source in read_csv(sources["municipios.csv"]):
        code = source["siafi_id"]
        if not re.fullmatch(r"\d{4}", code):
            raise SourceError(f"municipality {source['nome']}: SIAFI code {code!r} is not 4 digits")
        if code in MUNICIPALITIES_INSTALLED_AFTER_2004:
            notes.append(f"CB_MUNICIPIO: left out {code} {MUNICIPALITIES_INSTALLED_AFTER_2004[code]}")
            continue
        if code in rows:
            raise SourceError(f"municipality code {code} appears twice")
        rows[code] = (code, clean(source["nome"]), uf_by_ibge[source["codigo_uf"]])
    return ["Co_Municipio", "No_Municipio", "Co_UF"], [rows[code] for code in sorted(rows)]


# Countries ----------------------------------------------------------------------------------

def country_name(source):
    code = source["codigo_3"]
    if code in COUNTRY_NAMES_IN_2004:
        return COUNTRY_NAMES_IN_2004[code]
    # ComexStat spells names with their accents; the eSocial names often lack them.
    return clean(source["nome_comexstat"] or source["nome_oca_bacen"] or source["nome"])


def build_countries(sources, notes):
    rows = {}
    for source in read_csv(sources["paises_bacen.csv"]):
        code, full_code = source["codigo_3"], source["codigo_bacen"]
        if not re.fullmatch(r"\d{3}", code) or not re.fullmatch(code + r"\d", full_code):
            raise SourceError(f"country {source['nome']}: codes {code!r} / {full_code!r} do not agree")
        # The eSocial extinction dates are sparse and not always right: a code that the
        # central-bank list of 2017 still carries (Cayman Islands) stays.
        still_listed = source["origem_codigo_bacen"].startswith("explicito")
        if source["extinto_antes_de_2004"] == "S" and not still_listed:
            notes.append(f"CB_PAIS: left out {code} {source['nome']}, extinct {source['data_extincao']}")
            continue
        if code in rows:
            raise SourceError(f"country code {code} appears twice")
        rows[code] = (code, country_name(source), full_code)
    if rows.get(HOME_COUNTRY, (None, None))[1] != "Brasil":
        raise SourceError("the home country 105 Brasil is missing")
    return ["Co_Pais", "No_PAIS", "Co_Pais_N"], [rows[code] for code in sorted(rows)]


# Legal natures ------------------------------------------------------------------------------

def build_legal_natures(sources, notes):
    groups = {}
    natures = {}
    for source in read_csv(sources["naturezas_juridicas.csv"]):
        code, group = source["codigo"], source["grupo"]
        if not re.fullmatch(r"\d{4}", code) or code[0] != group:
            raise SourceError(f"legal nature {code!r} does not belong to its group {group!r}")
        groups[group] = clean(source["grupo_descricao"])
        if code in LEGAL_NATURES_CREATED_AFTER_2004:
            notes.append(f"CB_NATUREZA_JURIDICA: left out {code} {source['descricao']}, created after 2004")
            continue
        if code in LEGAL_NATURE_CODES_IN_REGISTER:
            notes.append(f"CB_NATUREZA_JURIDICA: {code} written as {LEGAL_NATURE_CODES_IN_REGISTER[code]}")
            code = LEGAL_NATURE_CODES_IN_REGISTER[code]
        natures[code] = (code, clean(source["descricao"]), group)
    for code, (group, name) in LEGAL_NATURES_MISSING_FROM_SOURCE.items():
        if code not in natures:
            natures[code] = (code, name, group)
    missing = [code for code in SIMPLES_LEGAL_NATURES if code not in natures]
    if missing:
        raise SourceError("legal natures of the Simples missing: " + ", ".join(missing))
    rows = [(LEGAL_NATURE_GROUP_ROW, name, group) for group, name in groups.items()]
    rows += natures.values()
    rows.sort(key=lambda row: (row[2], row[0]))
    return ["Co_Natureza_Juridica", "No_Natureza_Juridica", "Id_Grupo_Natureza_Juridica"], rows


# Economic activities ------------------------------------------------------------------------

def cnae_class_check_digit(first_four):
    """Check digit of a CNAE class: weights 5, 4, 3, 2, modulo 11, 10 and 11 giving 0."""
    remainder = 11 - sum(int(digit) * weight for digit, weight in zip(first_four, (5, 4, 3, 2))) % 11
    return "0" if remainder >= 10 else str(remainder)


def is_cnae_class(code):
    return bool(re.fullmatch(r"\d{5}", code)) and cnae_class_check_digit(code[:4]) == code[4]


def formatted_class(code):
    return f"{code[:2]}.{code[2:4]}-{code[4]}"


def read_cnae_classes(sources):
    classes = {}
    for source in read_csv(sources["cnae10_classes.csv"]):
        code = source["classe_5dig"]
        if source["classe"] != formatted_class(code) or not is_cnae_class(code):
            raise SourceError(f"CNAE class {source['classe']!r} / {code!r} is not a valid class")
        classes[code] = clean(source["descricao"])
    return classes


def barred_codes(classes, notes):
    """The seven-digit codes that the Simples bars, with classes the source lacks added."""
    codes = set()
    for code in BARRED_ACTIVITIES + [cls + "00" for cls in BARRED_CLASSES]:
        if not is_cnae_class(code[:5]):
            notes.append(f"CB_ATIVIDADE_ECONOMICA: left out {code}, its class fails the check digit")
            continue
        if code[:5] not in classes:
            notes.append(f"CB_ATIVIDADE_ECONOMICA: class {formatted_class(code[:5])} has no description")
            classes[code[:5]] = None
        codes.add(code)
    return codes


def class_description(code, classes):
    description = classes[code]
    if description is None:
        return f"Classe {formatted_class(code)} da CNAE-Fiscal (descrição não disponível)"
    return description


def activity_name(code, classes):
    name = class_description(code[:5], classes)
    return name if code[5:] == "00" else f"{name} (subclasse {code[5:]})"


def build_activities(sources, notes):
    classes = read_cnae_classes(sources)
    codes = barred_codes(classes, notes) | {cls + "00" for cls in classes}
    rows = []
    for division in sorted({cls[:2] for cls in classes}):
        if division not in CNAE_DIVISIONS:
            raise SourceError(f"CNAE division {division} has no name")
        name = f"Divisão {division} - {CNAE_DIVISIONS[division]}"
        rows.append((ACTIVITY_HEADING_ROW, name, division, ACTIVITY_DIVISION_CLASS))
    for cls in classes:
        name = f"{formatted_class(cls)} - {classes[cls] or 'descrição não disponível'}"
        rows.append((ACTIVITY_HEADING_ROW, name, cls[:2], cls))
    for code in codes:
        rows.append((code, activity_name(code, classes), code[:2], code[:5]))
    rows.sort(key=lambda row: (row[2], row[3], row[0]))
    return ["Co_Atividade", "No_Atividade", "Co_Grupo", "Co_Classe"], rows


# Output -------------------------------------------------------------------------------------

def column_widths(schema_path):
    """VARCHAR widths of every column, by table, as the schema declares them."""
    widths = {}
    table = None
    for line in Path(schema_path).read_text(encoding="utf-8").splitlines():
        start = re.match(r"\s*CREATE TABLE (\w+)", line)
        if start:
            table = start.group(1)
            widths[table] = {}
            continue
        column = re.match(r"\s*(\w+)\s+VARCHAR\((\d+)\)", line)
        if table and column:
            widths[table][column.group(1)] = int(column.group(2))
    return widths


def check_fits(table, header, rows, widths):
    if table not in widths:
        raise SourceError(f"the schema has no table {table}")
    for column in header:
        if column not in widths[table]:
            raise SourceError(f"the schema has no text column {table}.{column}")
    for row in rows:
        for column, value in zip(header, row):
            if len(value) > widths[table][column]:
                raise SourceError(f"{table}.{column}: {value!r} is wider than {widths[table][column]}")
            # Names are printed and written to files in the Windows code page.
            value.encode("cp1252")


def write_table(folder, table, header, rows):
    with open(folder / f"{table}.csv", "w", encoding="utf-8", newline="") as handle:
        writer = csv.writer(handle, lineterminator="\n")
        writer.writerow(header)
        writer.writerows(rows)


# Each table with its builder and the source files it reads.
BUILDERS = {
    "CB_MUNICIPIO": (build_municipalities, ("municipios.csv", "estados.csv")),
    "CB_PAIS": (build_countries, ("paises_bacen.csv",)),
    "CB_NATUREZA_JURIDICA": (build_legal_natures, ("naturezas_juridicas.csv",)),
    "CB_ATIVIDADE_ECONOMICA": (build_activities, ("cnae10_classes.csv",)),
}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sources", nargs="*", help="source folder or source files")
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT), help="folder the CSV files go to")
    parser.add_argument("--schema", default=str(DEFAULT_SCHEMA), help="schema the widths are checked against")
    parser.add_argument("--verbose", action="store_true", help="list the rows left out or changed")
    arguments = parser.parse_args(argv)
    try:
        sources = locate_sources(arguments.sources)
        widths = column_widths(arguments.schema)
        output = Path(arguments.output)
        output.mkdir(parents=True, exist_ok=True)
        for table, (build, needed) in BUILDERS.items():
            missing = [name for name in needed if name not in sources]
            if missing:
                print(f"{table}: not written, missing {', '.join(missing)}")
                continue
            notes = []
            header, rows = build(sources, notes)
            check_fits(table, header, rows, widths)
            write_table(output, table, header, rows)
            print(f"{table}: {len(rows)} rows")
            if arguments.verbose:
                for note in notes:
                    print("  " + note)
    except (SourceError, OSError, KeyError, UnicodeError) as error:
        print(f"convert_code_tables: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
