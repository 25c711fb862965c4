# Read by CPack when the build kept the placeholder table password.
message(WARNING "ATENÇÃO: pacote com a senha PROVISÓRIA das tabelas, publicada com o código-fonte: não o distribua. "
                "WARNING: this package has the PLACEHOLDER table password published with the source: do not ship "
                "it. See README: building a package with a password of your own.")
