#!/usr/bin/env python3
"""Lists what keeps the translation catalogues from being complete.

For the ".po" files of resources/languages it reports
  * messages (context, Spanish text) that some catalogues hold and others lack;
  * messages left untranslated or fuzzy in any catalogue but the Spanish one;
  * texts of the program's sources that no catalogue holds: every Traduce("context",
    "Spanish text") call with two literals, and, in files that mention "Traduc", every
    table pair {"sidentifier", "Spanish text"} (an identifier of lower-case letters, digits
    and "_" starting with "s"). With --unused, also catalogue messages none of these uses
    (window captions are looked up by the window layer, so these may be fine).
Exit status 0 when nothing is missing, 1 when something is, 2 when a catalogue cannot be read.

Usage: tools/check_catalogues.py [--languages DIR] [--sources DIR ...] [--unused]
"""

import argparse
import pathlib
import re
import sys

RAIZ = pathlib.Path(__file__).resolve().parent.parent
FUENTES = ["toolkit", "data", "astro", "document", "app"]

ESCAPES = {"n": b"\n", "t": b"\t", "r": b"\r", '"': b'"', "\\": b"\\", "'": b"'", "?": b"?",
           "a": b"\a", "b": b"\b", "f": b"\f", "v": b"\v"}


class ErrorLectura(Exception):
    pass


def decodifica(cuerpo, donde):
    """Bytes of a C or PO string body (the text between the quotes)."""
    salida = bytearray()
    i = 0
    datos = cuerpo.encode("utf-8", "surrogateescape")
    while i < len(datos):
        c = datos[i:i + 1]
        i += 1
        if c != b"\\":
            salida += c
            continue
        if i >= len(datos):
            raise ErrorLectura(f"{donde}: escape at the end of a string")
        e = chr(datos[i])
        i += 1
        if e in ESCAPES:
            salida += ESCAPES[e]
        elif e in "01234567":
            m = re.match(rb"[0-7]{0,2}", datos[i:])
            salida.append(int(e + m.group().decode(), 8) & 0xFF)
            i += len(m.group())
        elif e == "x":
            m = re.match(rb"[0-9A-Fa-f]+", datos[i:])
            if not m:
                raise ErrorLectura(f"{donde}: \\x without digits")
            salida.append(int(m.group()[:2], 16))
            i += min(len(m.group()), 2)
        elif e in "uU":
            n = 4 if e == "u" else 8
            salida += chr(int(datos[i:i + n], 16)).encode("utf-8")
            i += n
        else:
            raise ErrorLectura(f"{donde}: unknown escape \\{e}")
    return bytes(salida).decode("utf-8", "surrogateescape")


CADENA = re.compile(r'"((?:[^"\\]|\\.)*)"\s*$')


def lee_po(ruta):
    """Entries of a .po file as dicts: ctx, id, str, fuzzy, line. The header is left out."""
    entradas = []
    actual = None
    campo = None
    difusa = False

    def cierra():
        nonlocal actual
        if actual is not None:
            if "str" not in actual:
                raise ErrorLectura(f"{ruta}:{actual['line']}: entry without msgstr")
            if actual["id"] or actual["ctx"]:
                entradas.append(actual)
        actual = None

    with open(ruta, encoding="utf-8-sig", errors="surrogateescape") as f:
        for numero, linea in enumerate(f, 1):
            linea = linea.strip()
            donde = f"{ruta}:{numero}"
            if not linea:
                continue
            if linea.startswith("#"):
                if actual is not None and "str" in actual:
                    cierra()
                if actual is not None:
                    raise ErrorLectura(f"{donde}: comment inside an entry")
                if linea.startswith("#,") and "fuzzy" in [m.strip() for m in linea[2:].split(",")]:
                    difusa = True
                campo = None
                continue
            if linea.startswith('"'):
                m = CADENA.match(linea)
                if not m or campo is None:
                    raise ErrorLectura(f"{donde}: unexpected string")
                actual[campo] += decodifica(m.group(1), donde)
                continue
            clave, _, resto = linea.partition(" ")
            m = CADENA.match(resto.strip())
            if not m:
                raise ErrorLectura(f"{donde}: unreadable line")
            texto = decodifica(m.group(1), donde)
            if clave in ("msgctxt", "msgid"):
                if actual is not None and "str" in actual:
                    cierra()
                if actual is None:
                    actual = {"ctx": "", "id": "", "fuzzy": difusa, "line": numero}
                    difusa = False
                elif clave == "msgctxt" or "id_set" in actual:
                    raise ErrorLectura(f"{donde}: {clave} inside an entry")
                if clave == "msgid":
                    actual["id_set"] = True
                campo = "ctx" if clave == "msgctxt" else "id"
                actual[campo] = texto
            elif clave == "msgid_plural":
                if actual is None or "id_set" not in actual or "str" in actual:
                    raise ErrorLectura(f"{donde}: misplaced msgid_plural")
                actual["plural"] = texto
                campo = "plural"
            elif clave == "msgstr" or re.fullmatch(r"msgstr\[\d+\]", clave):
                if actual is None or "id_set" not in actual:
                    raise ErrorLectura(f"{donde}: msgstr without msgid")
                if clave in ("msgstr", "msgstr[0]"):
                    if "str" in actual:
                        raise ErrorLectura(f"{donde}: repeated msgstr")
                    actual["str"] = texto
                    campo = "str"
                else:
                    actual.setdefault("otras", "")
                    campo = "otras"
            else:
                raise ErrorLectura(f"{donde}: unknown keyword {clave}")
    cierra()
    return entradas


# A free call Traduce( "ctx" , "text" ) whose two arguments are string literals, each maybe
# split into adjacent literals across lines.
LITERALES = r'((?:\s*(?:u8)?"(?:[^"\\\n]|\\.)*")+)'
LLAMADA = re.compile(r'(?<![\w.>])(?:tk::)?Traduce\s*\(' + LITERALES + r'\s*,' + LITERALES + r'\s*\)')
PAR_TABLA = re.compile(r'\{\s*("s[a-z0-9_]*")\s*,' + LITERALES + r'\s*\}')
TROZO = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def une_literales(texto, donde):
    return "".join(decodifica(t, donde) for t in TROZO.findall(texto))


def llamadas_traduce(carpetas):
    """(ctx, id) -> first "file:line" of every Traduce call with literal arguments."""
    halladas = {}
    for carpeta in carpetas:
        for ruta in sorted(pathlib.Path(carpeta).rglob("*")):
            if ruta.suffix not in (".cpp", ".h", ".hpp", ".cc") or not ruta.is_file():
                continue
            fuente = ruta.read_text(encoding="utf-8", errors="surrogateescape")
            nombre = ruta.relative_to(RAIZ) if ruta.is_relative_to(RAIZ) else ruta
            patrones = [LLAMADA, PAR_TABLA] if "Traduc" in fuente else [LLAMADA]
            for patron in patrones:
                for m in patron.finditer(fuente):
                    donde = f"{nombre}:{fuente.count(chr(10), 0, m.start()) + 1}"
                    clave = (une_literales(m.group(1), donde), une_literales(m.group(2), donde))
                    halladas.setdefault(clave, donde)
    return halladas


def muestra(clave):
    ctx, ident = clave
    texto = "".join(c if c.isprintable() else repr(c)[1:-1] for c in ident)
    return f'[{ctx}] "{texto}"' if ctx else f'"{texto}"'


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--languages", default=str(RAIZ / "resources" / "languages"))
    p.add_argument("--sources", nargs="*", default=[str(RAIZ / d) for d in FUENTES])
    p.add_argument("--unused", action="store_true", help="also list catalogue messages no Traduce call uses")
    args = p.parse_args()

    ficheros = sorted(pathlib.Path(args.languages).glob("*.[pP][oO]"))
    if not ficheros:
        print(f"no .po files in {args.languages}", file=sys.stderr)
        return 2
    catalogos = {}
    try:
        for f in ficheros:
            catalogos[f.name] = lee_po(f)
    except (ErrorLectura, OSError, ValueError) as e:
        print(e, file=sys.stderr)
        return 2

    claves = {n: {(e["ctx"], e["id"]) for e in ents} for n, ents in catalogos.items()}
    todas = set().union(*claves.values())
    faltan = 0

    for nombre, ents in catalogos.items():
        ausentes = sorted(todas - claves[nombre])
        espanol = nombre.lower().endswith(".es.po")
        sin_traducir = [] if espanol else [e for e in ents if e["fuzzy"] or not e["str"]]
        for clave in ausentes:
            print(f"{nombre}: missing {muestra(clave)}")
        for e in sin_traducir:
            estado = "fuzzy" if e["fuzzy"] else "untranslated"
            print(f"{nombre}:{e['line']}: {estado} {muestra((e['ctx'], e['id']))}")
        faltan += len(ausentes) + len(sin_traducir)

    usadas = llamadas_traduce([d for d in args.sources if pathlib.Path(d).is_dir()])
    for clave, donde in sorted(usadas.items()):
        if clave not in todas:
            print(f"{donde}: no catalogue holds {muestra(clave)}")
            faltan += 1
    if args.unused:
        for clave in sorted(todas - set(usadas)):
            print(f"unused by Traduce: {muestra(clave)}")

    print(f"{len(catalogos)} catalogues, {len(todas)} messages, {len(usadas)} Traduce texts: "
          + ("complete" if faltan == 0 else f"{faltan} problems"))
    return 1 if faltan else 0


if __name__ == "__main__":
    sys.exit(main())
