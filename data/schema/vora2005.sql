-- Schema of the VORA 2005 database (SQLite).
--
-- Column types are limited to those the backup copy knows how to encode, each with a fixed
-- width: BOOLEAN (yes/no), TINYINT (byte), SMALLINT (16-bit), INTEGER (32-bit),
-- REAL (single precision), DOUBLE (double precision) and VARCHAR(n) (text of size n).
-- Column order matters: some readers address columns by position.
-- Every per-declaration table but Chaves_TXT goes away with its DECLARACAO row.

CREATE TABLE HEADER (
    Versao VARCHAR(11) NOT NULL,
    AnoCalendario VARCHAR(4) NOT NULL,
    AnoExercicio VARCHAR(4) NOT NULL
);

CREATE TABLE CB_MENSAGENS (
    CO_MENSAGEM VARCHAR(6) PRIMARY KEY,
    No_Mensagem VARCHAR(500) NOT NULL,
    In_Mensagem VARCHAR(1),
    IN_LINHA VARCHAR(3)
);

-- Dictionary --------------------------------------------------------------------------

CREATE TABLE DIC_PASTAS (
    Nu_Pasta INTEGER PRIMARY KEY,
    No_Pasta VARCHAR(50) NOT NULL
);

CREATE TABLE DIC_FICHAS (
    Nu_Ficha VARCHAR(3) PRIMARY KEY,
    Nu_Pasta INTEGER NOT NULL REFERENCES DIC_PASTAS(Nu_Pasta),
    No_Descricao VARCHAR(120),
    No_Descricao_Impressao VARCHAR(120),
    In_Mensal_Trimestral_Anual VARCHAR(2),
    Nu_Max_Colunas INTEGER,
    Nu_Max_Linhas INTEGER,
    Nu_Pri_Col_Captacaocol1 INTEGER,
    Nu_Ult_Col_Captacaocol1 INTEGER,
    Nu_Pri_Lin_Util_col1 INTEGER,
    Nu_Ult_Lin_Util_col1 INTEGER,
    Nu_Pri_Lin_Foco_col1 INTEGER,
    Nu_Pri_Col_Captacaocol2 INTEGER,
    Nu_Ult_Col_Captacaocol2 INTEGER,
    Nu_Pri_Lin_Util_col2 INTEGER,
    Nu_Ult_Lin_Util_col2 INTEGER,
    Nu_Pri_Lin_Foco_col2 INTEGER,
    Nu_Pri_Col_Captacaocol3 INTEGER,
    Nu_Ult_Col_Captacaocol3 INTEGER,
    Nu_Pri_Lin_Util_col3 INTEGER,
    Nu_Ult_Lin_Util_col3 INTEGER,
    Nu_Pri_Lin_Foco_col3 INTEGER,
    Ds_Cabec_Col1 VARCHAR(60),
    Ds_Cabec_Col2 VARCHAR(60),
    Ds_Cabec_Col3 VARCHAR(60),
    No_Tabela VARCHAR(40),
    Nu_Tamanho_Registro INTEGER,
    Nu_Pri_Cpo_Tabela INTEGER,
    Nu_Ult_Cpo_Tabela INTEGER,
    Nu_Pri_Cpo_Layout INTEGER,
    Nu_Ult_Cpo_Layout INTEGER,
    Nu_Qtd_Colunas INTEGER
);

CREATE TABLE DIC_LINHAS (
    Nu_Ficha VARCHAR(3) NOT NULL REFERENCES DIC_FICHAS(Nu_Ficha),
    Nu_Linha_Corrida INTEGER NOT NULL,
    Nu_Item INTEGER NOT NULL,
    No_Descricao VARCHAR(250),
    Co_Simbolo INTEGER,
    In_Tipo_Apresentacao INTEGER NOT NULL,
    In_Captacao_Col1 INTEGER,
    In_Valor_Col1 INTEGER,
    Co_Mascara_VCol1 INTEGER,
    Co_Mascara_ICol1 INTEGER,
    Ds_Total_Col1 VARCHAR(250),
    Ds_Transp_Col1 VARCHAR(100),
    In_Captacao_Col2 INTEGER,
    In_Valor_Col2 INTEGER,
    In_Captacao_Col3 INTEGER,
    In_Valor_Col3 INTEGER,
    Co_FormatoCol1 INTEGER,
    Co_FormatoCol2 INTEGER,
    Co_FormatoCol3 INTEGER,
    Nu_Ordem_Layout VARCHAR(2),
    Nu_Tamanho INTEGER,
    Nu_Pos_Inicial INTEGER,
    Nu_Pos_Final INTEGER
);
CREATE INDEX DIC_LINHAS_FICHA ON DIC_LINHAS (Nu_Ficha, Nu_Linha_Corrida);

CREATE TABLE DIC_MASCARA (
    Co_Mascara INTEGER PRIMARY KEY,
    No_Mascara VARCHAR(40) NOT NULL
);

CREATE TABLE DIC_SIMBOLO (
    Co_Simbolo INTEGER PRIMARY KEY,
    No_Simbolo VARCHAR(5) NOT NULL
);

-- Code tables ---------------------------------------------------------------------------

CREATE TABLE CB_UF (
    Co_UF VARCHAR(2) PRIMARY KEY,
    No_UF VARCHAR(40)
);

CREATE TABLE CB_MUNICIPIO (
    Co_Municipio VARCHAR(4) PRIMARY KEY,
    No_Municipio VARCHAR(60) NOT NULL,
    Co_UF VARCHAR(2) NOT NULL
);
CREATE INDEX CB_MUNICIPIO_UF ON CB_MUNICIPIO (Co_UF, No_Municipio);

CREATE TABLE CB_PAIS (
    Co_Pais VARCHAR(3) PRIMARY KEY,
    No_PAIS VARCHAR(60) NOT NULL,
    Co_Pais_N VARCHAR(4)
);

-- Each group of legal natures has a heading row of code "0000".
CREATE TABLE CB_NATUREZA_JURIDICA (
    Co_Natureza_Juridica VARCHAR(4) NOT NULL,
    No_Natureza_Juridica VARCHAR(120) NOT NULL,
    Id_Grupo_Natureza_Juridica VARCHAR(1),
    PRIMARY KEY (Co_Natureza_Juridica, Id_Grupo_Natureza_Juridica)
);

-- Heading rows have the activity code "0000000": a group (CNAE division) heading has class "00",
-- a class heading its own class.
CREATE TABLE CB_ATIVIDADE_ECONOMICA (
    Co_Atividade VARCHAR(7) NOT NULL,
    No_Atividade VARCHAR(195) NOT NULL,
    Co_Grupo VARCHAR(3),
    Co_Classe VARCHAR(5),
    PRIMARY KEY (Co_Atividade, Co_Grupo, Co_Classe)
);

-- Each class of asset types has a heading row of code "0000".
CREATE TABLE CB_TIPO_BEM (
    Co_Tipo_Bem VARCHAR(4) NOT NULL,
    No_Tipo_Bem VARCHAR(120) NOT NULL,
    Co_Tipo_Classe VARCHAR(4),
    PRIMARY KEY (Co_Tipo_Bem, Co_Tipo_Classe)
);

-- The general entry "00" has no name: it shows as no month.
CREATE TABLE CB_PAMES (
    In_Mes VARCHAR(2) PRIMARY KEY,
    No_Nomes VARCHAR(20),
    In_Ordem INTEGER NOT NULL
);

CREATE TABLE CB_ENQUADRAMENTO (
    In_Enquadramento VARCHAR(1) PRIMARY KEY,
    No_Enquadramento VARCHAR(40) NOT NULL
);

CREATE TABLE CB_FORMA_TRIBUTACAO (
    In_Tributacao VARCHAR(1) PRIMARY KEY,
    No_Tributacao VARCHAR(40) NOT NULL
);

CREATE TABLE CB_SITUACAO (
    In_Situacao VARCHAR(1) PRIMARY KEY,
    No_Situacao VARCHAR(40) NOT NULL
);

CREATE TABLE CB_TIPO_PROCESSO (
    In_Tipo VARCHAR(1) PRIMARY KEY,
    No_Tipo VARCHAR(60) NOT NULL,
    In_Ordem INTEGER
);

CREATE TABLE CB_MOTIVO_SUSPENSAO (
    In_Tipo VARCHAR(1) PRIMARY KEY,
    No_Tipo VARCHAR(120) NOT NULL
);

CREATE TABLE CB_MEDIDA_JUDICIAL (
    In_Medida VARCHAR(1) PRIMARY KEY,
    No_Medida VARCHAR(60) NOT NULL
);

-- Rate tables ---------------------------------------------------------------------------

CREATE TABLE CB_PERCENTUAL_BASICO (
    Nu_Meses INTEGER NOT NULL,
    Nu_Faixa INTEGER NOT NULL,
    Va_LimiteInferior DOUBLE NOT NULL,
    Va_LimiteSuperior DOUBLE NOT NULL,
    PE_ME DOUBLE NOT NULL,
    PE_EPP DOUBLE NOT NULL,
    No_Base_Legal VARCHAR(200),
    PRIMARY KEY (Nu_Meses, Nu_Faixa)
);

CREATE TABLE CB_PERCENTUAL_IPI (
    Nu_Meses INTEGER NOT NULL,
    Nu_Faixa INTEGER NOT NULL,
    PE_ME DOUBLE NOT NULL,
    PE_EPP DOUBLE NOT NULL,
    No_Base_Legal VARCHAR(200),
    PRIMARY KEY (Nu_Meses, Nu_Faixa)
);

CREATE TABLE CB_PERCENTUAL_CONVENIOS (
    Nu_Inciso INTEGER PRIMARY KEY,
    Pe_ICMS_ME DOUBLE NOT NULL,
    Pe_ICMS_EPP DOUBLE NOT NULL,
    Pe_ISS_ME DOUBLE NOT NULL,
    Pe_ISS_EPP DOUBLE NOT NULL,
    Pe_Limite_ICMS DOUBLE NOT NULL,
    Pe_Limite_ISS DOUBLE NOT NULL,
    No_Base_Legal VARCHAR(200)
);

-- Per declaration -------------------------------------------------------------------------

CREATE TABLE DECLARACAO (
    In_Declaracao INTEGER PRIMARY KEY AUTOINCREMENT,
    Nu_CNPJ VARCHAR(14),
    In_SituacaoDeclaracao VARCHAR(1),
    Da_AnoCalendario VARCHAR(1),
    In_Evento VARCHAR(1),
    Da_Evento VARCHAR(8),
    In_Retificadora VARCHAR(1),
    Nu_ReciboRetificadora VARCHAR(12),
    Da_PeriodoInicial VARCHAR(4),
    Da_PeriodoFinal VARCHAR(4),
    Nu_MesesPeriodo INTEGER,
    In_MesesPeriodo VARCHAR(12),
    Nu_PriMesPeriodo SMALLINT,
    Nu_UltMesPeriodo SMALLINT,
    In_FormaTributacao VARCHAR(1),
    In_Enquadramento VARCHAR(1),
    In_ExclusaoSimples VARCHAR(1),
    Da_ExclusaoSimples VARCHAR(4),
    In_AtivosExterior VARCHAR(1),
    In_Refis VARCHAR(1),
    In_Paes VARCHAR(1),
    In_PercentuaisMajorados VARCHAR(1),
    In_IPI VARCHAR(1),
    In_ICMS VARCHAR(1),
    In_ConvenioEstado VARCHAR(1),
    Da_MesInicioConvenioEstado VARCHAR(2),
    In_LimiteConvenioEstado VARCHAR(1),
    In_ISS VARCHAR(1),
    In_ConvenioMunicipio VARCHAR(1),
    Da_MesInicioConvenioMunicipio VARCHAR(2),
    In_LimiteConvenioMunicipio VARCHAR(1),
    Va_LimiteME DOUBLE,
    Va_LimiteEPP DOUBLE,
    Va_LimiteConvenio DOUBLE,
    In_Operacao SMALLINT NOT NULL DEFAULT 0,
    In_Decla_Excluida INTEGER NOT NULL DEFAULT 0,
    In_Importacao VARCHAR(1) DEFAULT '0',
    No_Nome_Empresarial VARCHAR(115),
    Co_Natureza_Juridica VARCHAR(4),
    Co_Atividade_Economica VARCHAR(7),
    No_Logradouro VARCHAR(40),
    Nu_Numero VARCHAR(6),
    No_Complemento VARCHAR(21),
    No_Bairro VARCHAR(20),
    Co_Municipio VARCHAR(4),
    Co_UF_Logradouro VARCHAR(2),
    Nu_CEP_UF_Logradouro VARCHAR(8),
    Nu_DDD_Logradouro VARCHAR(4),
    Nu_Telefone VARCHAR(8),
    Nu_DDD_Fax VARCHAR(4),
    Nu_Fax VARCHAR(8),
    Nu_Caixa_Postal VARCHAR(6),
    Co_UF_Caixa_Postal VARCHAR(2),
    Nu_CEP_Caixa_Postal VARCHAR(8),
    No_Email VARCHAR(40)
);
CREATE INDEX DECLARACAO_CNPJ ON DECLARACAO (Nu_CNPJ);
CREATE INDEX DECLARACAO_OPERACAO ON DECLARACAO (In_Operacao, In_Decla_Excluida);

CREATE TABLE REPRESENTANTE_RESPONSAVEL (
    In_Declaracao INTEGER PRIMARY KEY REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    No_Representante VARCHAR(60),
    Nu_CPF_Representante VARCHAR(11),
    Nu_DDD_Telefone_Representante VARCHAR(4),
    Nu_Telefone_Representante VARCHAR(8),
    Nu_Ramal_Representante VARCHAR(5),
    Nu_DDD_Fax_Representante VARCHAR(4),
    Nu_Fax_Representante VARCHAR(8),
    No_Email_Representante VARCHAR(40),
    No_Responsavel VARCHAR(60),
    Nu_CPF_Responsavel VARCHAR(11),
    Nu_CRC_Responsavel VARCHAR(15),
    Co_UF_CRC_Responsavel VARCHAR(2),
    Nu_DDD_Telefone_Responsavel VARCHAR(4),
    Nu_Telefone_Responsavel VARCHAR(8),
    Nu_Ramal_Responsavel VARCHAR(5),
    Nu_DDD_Fax_Responsavel VARCHAR(4),
    Nu_Fax_Responsavel VARCHAR(8),
    No_Email_Responsavel VARCHAR(40)
);

-- Sheet 04A: one row per month. Linha_NN sits at position NN + 5 (counted from 0):
-- the receipt reads the month's revenue (item 3) at 8 and items 19 to 22 at 24 to 27.
CREATE TABLE APURACAO_SIMPLES_04A (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Mes SMALLINT NOT NULL,
    In_Coluna SMALLINT NOT NULL,
    In_IPI VARCHAR(1),
    In_ICMS VARCHAR(1),
    In_ISS VARCHAR(1),
    Linha_01 DOUBLE,
    Linha_02 DOUBLE,
    Linha_03 DOUBLE,
    Linha_04 DOUBLE,
    Linha_05 DOUBLE,
    Linha_06 DOUBLE,
    Linha_07 DOUBLE,
    Linha_08 DOUBLE,
    Linha_09 DOUBLE,
    Linha_10 DOUBLE,
    Linha_11 DOUBLE,
    Linha_12 DOUBLE,
    Linha_13 DOUBLE,
    Linha_14 DOUBLE,
    Linha_15 DOUBLE,
    Linha_16 DOUBLE,
    Linha_17 DOUBLE,
    Linha_18 DOUBLE,
    Linha_19 DOUBLE,
    Linha_20 DOUBLE,
    Linha_21 DOUBLE,
    Linha_22 DOUBLE,
    Lin08PercCalc DOUBLE,
    Lin11PercCalc DOUBLE,
    Lin14PercCalc DOUBLE,
    Lin17PercCalc DOUBLE,
    UNIQUE (In_Declaracao, In_Mes, In_Coluna)
);

-- Sheet 04B: as 04A; the receipt reads item 3 at 8 and items 37 to 40 at 42 to 45.
CREATE TABLE APURACAO_SIMPLES_04B (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Mes SMALLINT NOT NULL,
    In_Coluna SMALLINT NOT NULL,
    In_IPI VARCHAR(1),
    In_ICMS VARCHAR(1),
    In_ISS VARCHAR(1),
    Linha_01 DOUBLE,
    Linha_02 DOUBLE,
    Linha_03 DOUBLE,
    Linha_04 DOUBLE,
    Linha_05 DOUBLE,
    Linha_06 DOUBLE,
    Linha_07 DOUBLE,
    Linha_08 DOUBLE,
    Linha_09 DOUBLE,
    Linha_10 DOUBLE,
    Linha_11 DOUBLE,
    Linha_12 DOUBLE,
    Linha_13 DOUBLE,
    Linha_14 DOUBLE,
    Linha_15 DOUBLE,
    Linha_16 DOUBLE,
    Linha_17 DOUBLE,
    Linha_18 DOUBLE,
    Linha_19 DOUBLE,
    Linha_20 DOUBLE,
    Linha_21 DOUBLE,
    Linha_22 DOUBLE,
    Linha_23 DOUBLE,
    Linha_24 DOUBLE,
    Linha_25 DOUBLE,
    Linha_26 DOUBLE,
    Linha_27 DOUBLE,
    Linha_28 DOUBLE,
    Linha_29 DOUBLE,
    Linha_30 DOUBLE,
    Linha_31 DOUBLE,
    Linha_32 DOUBLE,
    Linha_33 DOUBLE,
    Linha_34 DOUBLE,
    Linha_35 DOUBLE,
    Linha_36 DOUBLE,
    Linha_37 DOUBLE,
    Linha_38 DOUBLE,
    Linha_39 DOUBLE,
    Linha_40 DOUBLE,
    Lin07PercCalc DOUBLE,
    Lin10PercCalc DOUBLE,
    Lin15PercCalc DOUBLE,
    Lin18PercCalc DOUBLE,
    Lin23PercCalc DOUBLE,
    Lin26PercCalc DOUBLE,
    Lin31PercCalc DOUBLE,
    Lin34PercCalc DOUBLE,
    UNIQUE (In_Declaracao, In_Mes, In_Coluna)
);

-- Sheet 05: the row identifier comes first here, second in the other list tables.
CREATE TABLE PJ_BENS_EXTERIOR (
    In_Seq_REG INTEGER PRIMARY KEY AUTOINCREMENT,
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    Nu_Ordem SMALLINT,
    Co_Tipo_Bem VARCHAR(4),
    No_Tipo_Bem VARCHAR(120),
    Co_Pais VARCHAR(3),
    No_PAIS VARCHAR(60),
    No_Descricao VARCHAR(250),
    Va_AnoAnterior DOUBLE,
    Va_AnoCalendario DOUBLE
);
CREATE INDEX PJ_BENS_EXTERIOR_DECLARACAO ON PJ_BENS_EXTERIOR (In_Declaracao);

CREATE TABLE DIRIGENTES_SOCIOS_TITULAR (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Seq_REG INTEGER PRIMARY KEY AUTOINCREMENT,
    N SMALLINT,
    Nu_CPF VARCHAR(11),
    No_PF VARCHAR(60),
    Va_Percentual_Total DOUBLE,
    Va_Lucro DOUBLE,
    Va_Rendimentos DOUBLE,
    Va_IR_Retido_Fonte DOUBLE
);
CREATE INDEX DIRIGENTES_SOCIOS_TITULAR_DECLARACAO ON DIRIGENTES_SOCIOS_TITULAR (In_Declaracao);

-- Sheet 07: positions 3 to 12 hold the ten yearly values the receipt reads.
CREATE TABLE DADOS_SIMPLES (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Trimestre SMALLINT NOT NULL,
    In_Coluna SMALLINT NOT NULL,
    Linha_01 DOUBLE,
    Linha_02 DOUBLE,
    Linha_03 DOUBLE,
    Linha_04 DOUBLE,
    Linha_05 DOUBLE,
    Linha_06 DOUBLE,
    Linha_07 DOUBLE,
    Linha_08 DOUBLE,
    Linha_09 DOUBLE,
    Linha_10 DOUBLE,
    Linha_11 VARCHAR(4),
    Linha_12 VARCHAR(4),
    UNIQUE (In_Declaracao, In_Trimestre, In_Coluna)
);

CREATE TABLE COMPENSACOES (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Seq_REG INTEGER PRIMARY KEY AUTOINCREMENT,
    N SMALLINT,
    In_Mes VARCHAR(2),
    Va_Compensado_Debito DOUBLE,
    In_Tipo_Processo VARCHAR(1),
    Nu_Processo VARCHAR(24),
    In_Medida_Judicial VARCHAR(1),
    Nu_Vara VARCHAR(3),
    No_Municipio VARCHAR(60),
    Co_UF VARCHAR(2)
);
CREATE INDEX COMPENSACOES_DECLARACAO ON COMPENSACOES (In_Declaracao);

CREATE TABLE EXIGIBILIDADE_SUSPENSA (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Seq_REG INTEGER PRIMARY KEY AUTOINCREMENT,
    N SMALLINT,
    In_Mes VARCHAR(2),
    Va_Suspenso_Debito DOUBLE,
    In_Motivo_Suspensao VARCHAR(1),
    In_Tipo_Suspensao BOOLEAN,
    Nu_Processo VARCHAR(24),
    Nu_Vara VARCHAR(3),
    No_Municipio VARCHAR(60),
    Co_UF VARCHAR(2)
);
CREATE INDEX EXIGIBILIDADE_SUSPENSA_DECLARACAO ON EXIGIBILIDADE_SUSPENSA (In_Declaracao);

-- Sheet 10 (Refis): one row per month, 24 lines.
CREATE TABLE PJ_INFORMACOES_REFIS (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Mes SMALLINT NOT NULL,
    In_Ficha VARCHAR(3),
    In_Coluna SMALLINT NOT NULL,
    Linha_01 DOUBLE,
    Linha_02 DOUBLE,
    Linha_03 DOUBLE,
    Linha_04 DOUBLE,
    Linha_05 DOUBLE,
    Linha_06 DOUBLE,
    Linha_07 DOUBLE,
    Linha_08 DOUBLE,
    Linha_09 DOUBLE,
    Linha_10 DOUBLE,
    Linha_11 DOUBLE,
    Linha_12 DOUBLE,
    Linha_13 DOUBLE,
    Linha_14 DOUBLE,
    Linha_15 DOUBLE,
    Linha_16 DOUBLE,
    Linha_17 DOUBLE,
    Linha_18 DOUBLE,
    Linha_19 DOUBLE,
    Linha_20 DOUBLE,
    Linha_21 DOUBLE,
    Linha_22 DOUBLE,
    Linha_23 DOUBLE,
    Linha_24 DOUBLE,
    UNIQUE (In_Declaracao, In_Mes, In_Coluna)
);

CREATE TABLE TRANSPORTE (
    In_Declaracao INTEGER NOT NULL REFERENCES DECLARACAO(In_Declaracao) ON DELETE CASCADE,
    In_Ficha VARCHAR(3) NOT NULL,
    Seq_Campo SMALLINT NOT NULL,
    In_Periodo SMALLINT NOT NULL,
    In_Coluna SMALLINT NOT NULL,
    Va_Transporte VARCHAR(30),
    PRIMARY KEY (In_Declaracao, In_Ficha, Seq_Campo, In_Periodo, In_Coluna)
);

-- Keys of imported files; kept when their declaration is deleted.
CREATE TABLE Chaves_TXT (
    In_Declaracao INTEGER NOT NULL,
    CO_CHAVE VARCHAR(60) NOT NULL
);
CREATE INDEX Chaves_TXT_DECLARACAO ON Chaves_TXT (In_Declaracao);

-- Work tables ---------------------------------------------------------------------------

-- The pending issues of the last verification or import (no declaration key: one set at a time).
CREATE TABLE ERRO_PENDENCIA (
    Nu_Mensagem VARCHAR(6),
    No_Mensagem VARCHAR(500),
    In_Mensagem VARCHAR(1),
    CO_SEQUENCIA VARCHAR(120),
    No_Pasta VARCHAR(50),
    Nu_Ficha VARCHAR(3),
    No_Ficha VARCHAR(120),
    No_Descricao VARCHAR(250),
    Co_Linha INTEGER,
    Co_Coluna INTEGER,
    CO_ESTABELECIMENTO VARCHAR(14),
    No_Campo VARCHAR(300),
    Co_Chave VARCHAR(60)
);

CREATE TABLE TabImpress (
    DeclaSelec INTEGER,
    Nu_Pasta INTEGER,
    Pasta VARCHAR(50),
    In_Selec BOOLEAN
);
